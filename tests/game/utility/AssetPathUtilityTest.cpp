/*
 * Checks how short names become asset paths, and who may redirect them. A table runs each category
 * through its path function, first with no variant system, then with a default one, then with a
 * variant that lists all the paths. The last test works on the resolver hook behind this: a
 * removed system stops redirecting, and clearing an old resolver leaves a newer one in place.
 */
#include "game/utility/AssetPathUtility.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/boot/ContentTypes.h"
#include "game/variant/GameVariantSystem.h"
#include "tests/game/variant/ResourceTestSupport.h"

namespace game {
namespace {

struct PathCase {
    const char* name;
    std::function<std::string(const std::string&)> resolve;
    const char* relativePath;
    const char* defaultPath;
};

// Most categories add a folder and an extension, and subfolders such as Road/3 are kept. The
// common category adds neither, so its input brings its own extension.
const PathCase kCases[] = {
    {"scene", AssetPathUtility::GetSceneAssetPath, "Level", "Assets/Game/Scene/Level.scene"},
    {"entity", AssetPathUtility::GetEntityAssetPath, "Road/3", "Assets/Game/Entity/Road/3.prefab"},
    {"form", AssetPathUtility::GetUIFormAssetPath, "MainForm",
     "Assets/Game/UI/Form/MainForm.prefab"},
    {"sprite", AssetPathUtility::GetSpritePath, "Coin", "Assets/Game/UI/Sprites/Coin.sprite"},
    {"common", AssetPathUtility::GetCommonAssetPath, "Setting/RoadSetting.asset",
     "Assets/Game/Setting/RoadSetting.asset"},
};

class AssetPathUtilityTest : public testing::ResourceFixture {};

TEST_F(AssetPathUtilityTest, EveryCategoryResolvesUnderTheGameFolderWithoutAVariant) {
    for (const PathCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // Before the variant system exists, and with one for the default content.
        EXPECT_EQ(c.resolve(c.relativePath), c.defaultPath);
    }
    // Created without a config, the system stands for the default content and must leave the paths
    // unchanged.
    SystemBase::New<GameVariantSystem>();
    for (const PathCase& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.resolve(c.relativePath), c.defaultPath);
    }
}

TEST_F(AssetPathUtilityTest, EveryCategoryForwardsToTheVariantItReplaces) {
    RegisterGameRecordTypes();
    // The variant lists each case's path, so every category must land in its folder.
    std::string list;
    for (const PathCase& c : kCases) {
        // The manifest holds paths relative to the game folder, so that prefix is cut off:
        // Assets/Game/Scene/Level.scene is listed as Scene/Level.scene. The comma goes in front of
        // each entry but the first.
        list += std::string(list.empty() ? "" : ", ") + "\"" +
                std::string(c.defaultPath).substr(GameVariantSystem::kGameFolder.size()) + "\"";
    }
    tree.Write("Variants/B/VariantAssetData.asset",
               R"({"type": "VariantAssetData", "data": {"variantAssetPaths": [)" + list + "]}}");
    engine::ReadContext ctx("config", engine::ReadMode::Strict);
    VariantConfig config;
    engine::ReadRecord(engine::Json{{"name", "B"}, {"folder", "B"}}, config, ctx);
    GameVariantSystem* system = SystemBase::New<GameVariantSystem>(config);
    // The variant's list has to be loaded before paths are resolved, since the redirect depends on
    // it.
    ASSERT_TRUE(Run(system->LoadVariantAssetDataAsync())->done);

    for (const PathCase& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.resolve(c.relativePath),
                  "Assets/Game/Variants/B/" +
                      std::string(c.defaultPath).substr(GameVariantSystem::kGameFolder.size()));
    }
}

// Resolves every path into a folder of its own name, so the test sees who resolved.
class FolderResolver final : public IAssetPathResolver {
public:
    explicit FolderResolver(std::string folder) : folder_(std::move(folder)) {}
    // The argument already has its category folder and extension, such as Entity/Car.prefab, and
    // the result is used as the whole path, with no game folder put in front.
    std::string FindVariantPath(const std::string& relativePath) const override {
        return folder_ + relativePath;
    }

private:
    std::string folder_;
};

TEST_F(AssetPathUtilityTest,
       OnlyTheRegisteredVariantSystemResolvesAndALeavingOneKeepsItsSuccessor) {
    RegisterGameRecordTypes();
    tree.Write(
        "Variants/B/VariantAssetData.asset",
        R"({"type": "VariantAssetData", "data": {"variantAssetPaths": ["Scene/Level.scene"]}})");
    engine::ReadContext ctx("config", engine::ReadMode::Strict);
    VariantConfig config;
    engine::ReadRecord(engine::Json{{"name", "B"}, {"folder", "B"}}, config, ctx);
    GameVariantSystem* system = SystemBase::New<GameVariantSystem>(config);
    ASSERT_TRUE(Run(system->LoadVariantAssetDataAsync())->done);
    ASSERT_EQ(AssetPathUtility::GetSceneAssetPath("Level"),
              "Assets/Game/Variants/B/Scene/Level.scene");

    // Removed from the registry, the system no longer resolves, though it lives until the
    // registry's next pass.
    SystemEntry::RemoveSystem(system);
    EXPECT_EQ(AssetPathUtility::GetSceneAssetPath("Level"), "Assets/Game/Scene/Level.scene");

    const FolderResolver first("First/");
    const FolderResolver second("Second/");
    // The hook keeps a pointer to the resolver, so both objects have to outlive their
    // registration.
    AssetPathUtility::SetResolver(&first);
    AssetPathUtility::SetResolver(&second);
    // First is no longer the current resolver, so clearing it must do nothing. If it cleared the
    // hook regardless, Car would resolve to the default path here.
    AssetPathUtility::ClearResolver(&first);
    EXPECT_EQ(AssetPathUtility::GetEntityAssetPath("Car"), "Second/Entity/Car.prefab");
    // Clearing the current resolver does take effect, and paths go back to the game folder.
    AssetPathUtility::ClearResolver(&second);
    EXPECT_EQ(AssetPathUtility::GetEntityAssetPath("Car"), "Assets/Game/Entity/Car.prefab");
}

}  // namespace
}  // namespace game
