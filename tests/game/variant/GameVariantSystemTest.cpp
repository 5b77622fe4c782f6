/*
 * Checks how GameVariantSystem turns asset names into paths: a path listed by the current variant
 * leads into that variant's folder, and other paths lead into the game folder. CreateVariant
 * writes an asset list to the temporary tree, creates the system for that folder and runs the load
 * to its end, so tests can query the result at once. The tests for a missing list and for the
 * default content create the system directly, since they have no list to write.
 */
#include "game/variant/GameVariantSystem.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "game/boot/ContentTypes.h"
#include "tests/game/variant/ResourceTestSupport.h"

namespace game {
namespace {

// The name and the folder differ, Blue giving BlueName, so a path built from the name by mistake
// would not match the expected ones.
VariantConfig MakeConfig(const std::string& folder) {
    VariantConfig config;
    engine::ReadContext ctx("VariantConfig", engine::ReadMode::Strict);
    engine::ReadRecord(engine::Json{{"name", folder + "Name"}, {"folder", folder}}, config, ctx);
    return config;
}

class GameVariantSystemTest : public testing::ResourceFixture {
protected:
    void SetUp() override {
        ResourceFixture::SetUp();
        RegisterGameRecordTypes();
    }

    GameVariantSystem* CreateVariant(const std::string& folder, const engine::Json& data) {
        // The file must be written before the load below, at the place derived from the config's
        // folder.
        tree.Write("Variants/" + folder + "/VariantAssetData.asset",
                   engine::Json{{"type", "VariantAssetData"}, {"data", data}}.dump());
        GameVariantSystem* system = SystemBase::New<GameVariantSystem>(MakeConfig(folder));
        const auto outcome = Run(system->LoadVariantAssetDataAsync());
        // These are EXPECT checks because a gtest ASSERT returns without a value, which does not
        // compile in a function that returns a pointer.
        EXPECT_TRUE(outcome->done);
        EXPECT_EQ(outcome->ErrorMessage(), "");
        return system;
    }
};

TEST_F(GameVariantSystemTest, AVariantListingOneFormReplacesOnlyThatForm) {
    const GameVariantSystem* system =
        CreateVariant("Blue", {{"variantAssetPaths", {"UI/Form/MainForm.prefab"}}});
    // MainForm expands to UI/Form/MainForm.prefab, which is in the list, so it moves to the Blue
    // folder. SettingForm expands to a path that is not listed and stays in the game folder.
    EXPECT_EQ(system->GetVariantUIFormAssetPath("MainForm"),
              "Assets/Game/Variants/Blue/UI/Form/MainForm.prefab");
    EXPECT_EQ(system->GetVariantUIFormAssetPath("SettingForm"),
              "Assets/Game/UI/Form/SettingForm.prefab");
    // The same name in another category is another asset.
    EXPECT_EQ(system->GetVariantEntityAssetPath("MainForm"), "Assets/Game/Entity/MainForm.prefab");
    EXPECT_EQ(system->GetVariantSceneAssetPath("MainForm"), "Assets/Game/Scene/MainForm.scene");
    EXPECT_EQ(system->FindVariantPath("UI/Form/MainForm.prefab"),
              "Assets/Game/Variants/Blue/UI/Form/MainForm.prefab");
    EXPECT_EQ(system->FindVariantPath(""), "Assets/Game/");
    ASSERT_NE(system->CurrentVariantAssetData(), nullptr);
    // The system keeps its own prepared copy and gives the asset back.
    EXPECT_FALSE(engine::AssetDatabase::Instance().IsLoaded(
        "Assets/Game/Variants/Blue/VariantAssetData.asset"));
}

TEST_F(GameVariantSystemTest, AVariantListingNothingResolvesEverythingToTheGameFolder) {
    // The empty object leaves out variantAssetPaths altogether. That is accepted and means no
    // replacements, not a failed load.
    const GameVariantSystem* system = CreateVariant("Empty", engine::Json::object());
    EXPECT_EQ(system->GetVariantUIFormAssetPath("MainForm"), "Assets/Game/UI/Form/MainForm.prefab");
    EXPECT_EQ(system->GetVariantCommonAssetPath("Setting/RoadSetting.asset"),
              "Assets/Game/Setting/RoadSetting.asset");
    EXPECT_EQ(system->GetVariantUISpriteAssetPath("Coin"), "Assets/Game/UI/Sprites/Coin.sprite");
}

TEST_F(GameVariantSystemTest, AVariantFolderWithoutItsAssetListCannotLoad) {
    GameVariantSystem* system = SystemBase::New<GameVariantSystem>(MakeConfig("Missing"));
    const auto outcome = Run(system->LoadVariantAssetDataAsync());
    // A task that throws also counts as done, so it is the message below that shows the load
    // failed.
    ASSERT_TRUE(outcome->done);
    EXPECT_EQ(outcome->ErrorMessage(),
              "无法载入Assets/Game/Variants/Missing/VariantAssetData.asset");
    EXPECT_EQ(system->CurrentVariantAssetData(), nullptr);
}

TEST_F(GameVariantSystemTest, TheDefaultContentHasNothingToLoadAndLogicDefault) {
    // Asked before a system exists: CurrentLogic is static and answers Default in that case too.
    EXPECT_EQ(GameVariantSystem::CurrentLogic(), GameVariantLogic::Default);
    GameVariantSystem* system = SystemBase::New<GameVariantSystem>();
    EXPECT_EQ(system->CurrentVariantConfig(), nullptr);
    // Finishes without waiting a frame.
    const auto outcome = Run(system->LoadVariantAssetDataAsync(), 0);
    EXPECT_TRUE(outcome->done);
    // With no variant there is no asset list to request, so the database must have nothing
    // waiting.
    EXPECT_EQ(engine::AssetDatabase::Instance().PendingCount(), 0u);
    EXPECT_EQ(GameVariantSystem::CurrentLogic(), GameVariantLogic::Default);
}

}  // namespace
}  // namespace game
