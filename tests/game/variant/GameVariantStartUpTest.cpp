/*
 * Runs the start-up step that loads the variant setting, settles the player's variant and sets up
 * GameVariantSystem, then checks which assets the path resolver leads to. A test first picks its
 * asset root: the source assets, the variant fixtures or the temporary tree. Saved values must be
 * in place before GameVariantLoadAsync runs, because they decide the variant. Run drives frames
 * until the task ends and keeps an exception as an outcome, so failures are compared by message.
 */
#include "game/variant/GameVariantStartUp.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/ContentChecker.h"
#include "engine/assets/Template.h"
#include "engine/core/Random.h"
#include "game/boot/ContentTypes.h"
#include "game/utility/AssetPathUtility.h"
#include "game/variant/GameVariantSystem.h"
#include "tests/game/variant/ResourceTestSupport.h"

namespace game {
namespace {

class GameVariantStartUpTest : public testing::ResourceFixture {
protected:
    void SetUp() override {
        ResourceFixture::SetUp();
        data = CreateDataSystem();
    }

    // The root object's name of the form template the resolver picks.
    std::string LoadedFormName(const std::string& form) {
        // The resolver only yields a path, so the template is loaded as well: the root object's
        // name tells which prefab was really found there.
        const auto outcome = Run(ResourceUtility::LoadAssetAsync<engine::Template>(
            AssetPathUtility::GetUIFormAssetPath(form), false));
        if (!outcome->done || *outcome->value == nullptr) {
            return "(not loaded)";
        }
        return (*outcome->value)->Root().name;
    }

    GameDataSystem* data = nullptr;
};

TEST_F(GameVariantStartUpTest, TheShippedSettingGivesEveryPlayerTheDefaultContent) {
    UseAssetRoot(SourceAssetRoot());
    const auto outcome = Run(GameVariantLoadAsync());
    ASSERT_TRUE(outcome->done);
    ASSERT_EQ(outcome->ErrorMessage(), "");

    ASSERT_NE(GameVariantSystem::Get(), nullptr);
    EXPECT_EQ(GameVariantSystem::Get()->CurrentVariantConfig(), nullptr);
    EXPECT_EQ(data->VariantVersion(), 0);
    EXPECT_EQ(data->VariantName(), "Default");
    EXPECT_EQ(AssetPathUtility::GetUIFormAssetPath("MainForm"),
              "Assets/Game/UI/Form/MainForm.prefab");
    // The setting is needed only for the choice, so it must have been released by the time
    // start-up ends.
    EXPECT_FALSE(engine::AssetDatabase::Instance().IsLoaded(GameVariantSetting::kAssetPath));
}

TEST_F(GameVariantStartUpTest, ASavedVariantReplacesOnlyTheFormItLists) {
    UseAssetRoot(VariantFixtureRoot());
    // Version 2 is the fixture setting's own version, so the saved name is kept and no draw can
    // change the outcome.
    data->SetVariantVersion(2);
    data->SetVariantName("TestVariant");
    const auto outcome = Run(GameVariantLoadAsync());
    ASSERT_TRUE(outcome->done);
    ASSERT_EQ(outcome->ErrorMessage(), "");

    const VariantConfig* config = GameVariantSystem::Get()->CurrentVariantConfig();
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->Folder(), "TestVariant");
    EXPECT_EQ(GameVariantSystem::CurrentLogic(), GameVariantLogic::Default);
    EXPECT_EQ(LoadedFormName("MainForm"), "MainFormVariant");
    EXPECT_EQ(LoadedFormName("SettingForm"), "SettingForm");
}

TEST_F(GameVariantStartUpTest, AFirstStartStoresTheLotteryResultAndUsesIt) {
    UseAssetRoot(VariantFixtureRoot());
    // The seed makes the draw repeatable, but the test does not assume its result. The checks
    // below follow whichever config was chosen and require the save and the loaded form to agree
    // with it.
    engine::Random::InitState(11);
    const auto outcome = Run(GameVariantLoadAsync());
    // Put back here, as this class has no TearDown of its own to do it.
    engine::Random::InitState(engine::Random::kDefaultSeed);
    ASSERT_EQ(outcome->ErrorMessage(), "");

    EXPECT_EQ(data->VariantVersion(), 2);
    const VariantConfig* config = GameVariantSystem::Get()->CurrentVariantConfig();
    EXPECT_EQ(data->VariantName(), config != nullptr ? config->Name() : "Default");
    EXPECT_EQ(LoadedFormName("MainForm"), config != nullptr ? "MainFormVariant" : "MainForm");
}

TEST_F(GameVariantStartUpTest, AMissingSettingOrAssetListStopsTheStartUp) {
    // Nothing has been written to the temporary tree yet, so the setting itself cannot be loaded
    // and start-up stops before a system exists.
    EXPECT_EQ(Run(GameVariantLoadAsync())->ErrorMessage(),
              "无法载入Assets/Game/Variants/GameVariantSetting.asset");
    EXPECT_EQ(GameVariantSystem::Get(), nullptr);

    // Now the setting loads and the save names its one variant, but the Broken folder has no asset
    // list, so the failure moves one step further on.
    tree.Write("Variants/GameVariantSetting.asset",
               R"({"type": "GameVariantSetting", "data": {"variantConfigs": [
                   {"name": "Broken", "folder": "Broken"}]}})");
    data->SetVariantVersion(1);
    data->SetVariantName("Broken");
    EXPECT_EQ(Run(GameVariantLoadAsync())->ErrorMessage(),
              "无法载入Assets/Game/Variants/Broken/VariantAssetData.asset");
}

TEST_F(GameVariantStartUpTest, TheTestVariantIsValidContent) {
    engine::ContentChecker checker;
    RegisterGameContentTypes(checker);
    const engine::ContentCheckReport report = checker.Check(VariantFixtureRoot() / "Game");
    EXPECT_THAT(report.problems, ::testing::IsEmpty());
    // An empty problem list alone would not show that the files were visited. The count does, and
    // it has to change when a fixture file is added or removed.
    EXPECT_EQ(report.fileCount, 5);
}

}  // namespace
}  // namespace game
