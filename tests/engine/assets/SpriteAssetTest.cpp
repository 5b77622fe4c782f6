/*
 * Checks that a PNG decodes to the exact RGBA bytes it was made from, and that damaged or foreign
 * files are refused. The fixture generates a known image, encodes it with stb_image_write into the
 * test tree, and hands back the asset path to load.
 */
#include "engine/assets/SpriteAsset.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/assets/AssetError.h"
#include "tests/engine/assets/AssetTestSupport.h"

namespace engine {
namespace {

using testing::AssetTest;
using ::testing::HasSubstr;

class SpriteAssetTest : public AssetTest {
protected:
    // A 3 x 2 RGBA image: every pixel distinct, so a row or channel mix-up shows.
    std::vector<std::uint8_t> Pixels() const {
        std::vector<std::uint8_t> pixels;
        for (int i = 0; i < 6; ++i) {
            // For i = 5 this appends 200, 55, 5, 200. The largest product, 5 * 40, still fits a
            // byte, and an alpha below 255 would expose premultiplied colours.
            pixels.insert(pixels.end(), {static_cast<std::uint8_t>(i * 40),
                                         static_cast<std::uint8_t>(255 - i * 40),
                                         static_cast<std::uint8_t>(i), 200});
        }
        return pixels;
    }

    std::string WritePng(const std::string& relative) {
        // Writing an empty file first yields the asset path to return; the encoder then overwrites
        // that file through its path on disk.
        const std::string path = tree.Write(relative, "");
        const std::vector<std::uint8_t> pixels = Pixels();
        const std::string file = (tree.GameFolder() / relative).string();
        // The last argument is the row stride, 12 bytes. EXPECT is needed because ASSERT macros
        // cannot return from a non-void function.
        EXPECT_NE(stbi_write_png(file.c_str(), 3, 2, 4, pixels.data(), 3 * 4), 0);
        return path;
    }

    std::string LoadError(const std::string& path) {
        try {
            AssetDatabase::Instance().LoadAssetNow<SpriteAsset>(path);
        } catch (const AssetError& e) {
            return e.what();
        }
        return "";
    }
};

TEST_F(SpriteAssetTest, DecodesAPngToRgbaRowsFromTheTop) {
    auto* sprite = AssetDatabase::Instance().LoadAssetNow<SpriteAsset>(WritePng("UI/Icon.png"));
    EXPECT_EQ(sprite->Width(), 3);
    EXPECT_EQ(sprite->Height(), 2);
    EXPECT_EQ(sprite->Pixels(), Pixels());
}

TEST_F(SpriteAssetTest, RejectsFilesThatAreNotWholePngs) {
    const std::string good = WritePng("UI/Good.png");
    std::ifstream in(tree.GameFolder() / "UI/Good.png", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    const std::string notPng = tree.Write("UI/Text.png", "GIF89a not a png at all");
    EXPECT_EQ(LoadError(notPng), notPng + ": not a PNG file");
    // Half the file still begins with the PNG signature, so it passes the first check and fails in
    // decoding. The text in brackets is left unmatched.
    const std::string truncated = tree.Write("UI/Cut.png", bytes.substr(0, bytes.size() / 2));
    EXPECT_THAT(LoadError(truncated), HasSubstr(truncated + ": cannot decode the PNG ("));
    // Neither failed load may leave an entry behind; the good file was only written, never loaded.
    EXPECT_EQ(AssetDatabase::Instance().LoadedCount(), 0u);
}

}  // namespace
}  // namespace engine
