/*
 * Tests reading a variant asset list from JSON and looking paths up in it. The cases go through
 * Read, Init and then ContainAsset, because lookups find nothing until Init has moved the list
 * into the set.
 */
#include "game/variant/VariantAssetData.h"

#include <gtest/gtest.h>

#include <string>

namespace game {
namespace {

VariantAssetData Read(const engine::Json& data) {
    VariantAssetData assets;
    engine::ReadContext ctx("VariantAssetData", engine::ReadMode::Strict);
    engine::ReadRecord(data, assets, ctx);
    return assets;
}

TEST(VariantAssetDataTest, InitMovesTheListIntoTheLookupSet) {
    VariantAssetData assets = Read({{"rootFolderName", "Assets/Game/Variants/V"},
                                    {"variantAssetPaths", {"UI/Form/A.prefab", "Scene/B.scene"}}});
    // Nothing is looked up before Init.
    EXPECT_FALSE(assets.ContainAsset("UI/Form/A.prefab"));
    assets.Init();
    EXPECT_TRUE(assets.VariantAssetPaths().empty());
    EXPECT_TRUE(assets.ContainAsset("UI/Form/A.prefab"));
    EXPECT_TRUE(assets.ContainAsset("Scene/B.scene"));
    // A lookup needs the path exactly as listed: dropping the extension or adding a folder in
    // front makes it a miss.
    EXPECT_FALSE(assets.ContainAsset("UI/Form/A"));
    EXPECT_FALSE(assets.ContainAsset("Assets/Game/UI/Form/A.prefab"));
    // A second Init with the list gone keeps the set.
    assets.Init();
    EXPECT_TRUE(assets.ContainAsset("Scene/B.scene"));
}

TEST(VariantAssetDataTest, AnEmptyListOrPathNeverMatches) {
    // Three shapes of nothing: the field left out, an empty array, and an array whose one path is
    // empty.
    for (const engine::Json& json :
         {engine::Json::object(), engine::Json{{"variantAssetPaths", engine::Json::array()}},
          engine::Json{{"variantAssetPaths", {""}}}}) {
        VariantAssetData assets = Read(json);
        assets.Init();
        EXPECT_FALSE(assets.ContainAsset(""));
        EXPECT_FALSE(assets.ContainAsset("UI/Form/A.prefab"));
    }
}

}  // namespace
}  // namespace game
