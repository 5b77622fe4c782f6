/*
 * Checks how material JSON becomes MaterialData, first through a normal load and then through a
 * strict read that gathers problems. Each test writes a .mat file into the fixture's asset tree
 * and passes the returned path to AssetDatabase.
 */
#include "engine/assets/MaterialAsset.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/AssetError.h"
#include "tests/engine/assets/AssetTestSupport.h"

namespace engine {
namespace {

using testing::AssetTest;
using ::testing::ElementsAre;

class MaterialAssetTest : public AssetTest {};

TEST_F(MaterialAssetTest, ReadsItsFieldsAndKeepsDefaultsForTheRest) {
    const std::string path = tree.Write(
        "Material/Glow.mat",
        R"({"baseColor": "#FF800080", "lit": false, "texture": "Assets/Game/UI/Glow.png"})");
    const MaterialData& data = AssetDatabase::Instance().LoadAssetNow<MaterialAsset>(path)->Data();
    EXPECT_FLOAT_EQ(data.baseColor.r, 1.0f);
    // The last two hex digits are alpha: 0x80 is 128, so the value is 128 / 255, about 0.502.
    EXPECT_NEAR(data.baseColor.a, 128.0f / 255.0f, 1e-6);
    EXPECT_FALSE(data.lit);
    EXPECT_FALSE(data.transparent);
    EXPECT_EQ(data.emission, Color::Black());
    EXPECT_EQ(data.texture.Path(), "Assets/Game/UI/Glow.png");
}

TEST_F(MaterialAssetTest, StrictReadsCheckTheTextureAndTheKeys) {
    const std::string path =
        tree.Write("Material/Road.mat", R"({"texture": "Assets/Game/UI/Road.png", "shiny": true})");
    std::vector<std::string> problems;
    AssetDatabase::Instance().ReadAsset(path, MaterialAsset::StaticType(), ReadMode::Strict,
                                        &problems);
    // Road.png is not written to the tree, so the reference counts as missing. ElementsAre also
    // fixes the order: the field's problem comes before the unknown key.
    EXPECT_THAT(problems, ElementsAre(path + ": /texture: missing asset Assets/Game/UI/Road.png",
                                      path + ": /shiny: unknown field"));
}

}  // namespace
}  // namespace engine
