/*
 * Writes small setting files into a temporary asset tree, loads them through SettingUtility and
 * checks what its static getters then return. LoadSettingsAsync requests six assets at once and
 * fills the getters when they have arrived. A file that cannot be loaded fails the whole task and
 * leaves every getter null, while a readable file of the wrong record type empties only its own
 * getter. The getters and the asset database are shared by the whole process, so files and
 * variants must be in place before a load starts.
 */
#include "game/data/SettingUtility.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "engine/assets/ContentChecker.h"
#include "engine/core/ExceptionMessage.h"
#include "engine/core/Log.h"
#include "game/boot/ContentTypes.h"
#include "game/data/AdvertisementSetting.h"
#include "game/data/CarControlSetting.h"
#include "game/data/GameSetting.h"
#include "game/data/QualitySetting.h"
#include "game/data/ReportSetting.h"
#include "game/data/RoadSetting.h"
#include "game/variant/GameVariantSystem.h"
#include "tests/game/variant/ResourceTestSupport.h"

namespace game {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// WriteAll lays down a complete valid set, so a test that then overwrites or removes one file
// knows that this file causes the result.
class SettingUtilityTest : public testing::ResourceFixture {
protected:
    // The six files, each declaring its record with one value changed from the default.
    void WriteAll() {
        // The changed values tell a loaded record from a fresh one: 7 levels against the default
        // 5, 3 lanes against 5.
        Write("Setting/GameSetting.asset", "GameSetting", R"({"maxLevelCount": 7})");
        Write("Setting/QualitySetting.asset", "QualitySetting",
              R"({"qualityDegradeCheckTimeThreshold": 4})");
        Write("Setting/RoadSetting.asset", "RoadSetting", R"({"roadLaneCount": 3})");
        // This file sits one folder deeper than the other five.
        Write("Setting/CarSettings/CarControlSetting.asset", "CarControlSetting",
              R"({"controlMaxRatioToScreenWidth": 0.5})");
        // The credentials test searches the log and the error message for this exact text.
        Write("Setting/ReportSetting.asset", "ReportSetting",
              R"({"appsFlyerDevKeyAndroid": "secret-dev-key"})");
        Write("Setting/AdvertisementSetting.asset", "AdvertisementSetting",
              R"({"interstitialAdCanPlayMinLevel": 6})");
    }
    void Write(const std::string& relative, const std::string& type, const std::string& data) {
        // Builds the envelope around the record: type RoadSetting with data {} becomes {"type":
        // "RoadSetting", "data": {}}. Nothing is escaped, so data must already be JSON text unless
        // a broken file is wanted.
        tree.Write(relative, R"({"type": ")" + type + R"(", "data": )" + data + "}");
    }
    static bool AllNull() {
        // One filled property makes this false, so a true result proves that nothing at all was
        // stored.
        return SettingUtility::GameSetting() == nullptr &&
               SettingUtility::QualitySetting() == nullptr &&
               SettingUtility::RoadSetting() == nullptr &&
               SettingUtility::CarControlSetting() == nullptr &&
               SettingUtility::ReportSetting() == nullptr &&
               SettingUtility::AdvertisementSetting() == nullptr;
    }
};

TEST_F(SettingUtilityTest, LoadsAllSixAndStoresThemInOrder) {
    WriteAll();
    // Shows that the records checked below come from this load and not from an earlier one.
    EXPECT_TRUE(AllNull());
    const auto outcome = Run(SettingUtility::LoadSettingsAsync());
    // Checked before the message, so that an empty message means success and not a task still
    // waiting.
    ASSERT_TRUE(outcome->done);
    ASSERT_EQ(outcome->ErrorMessage(), "");

    ASSERT_FALSE(AllNull());
    EXPECT_EQ(SettingUtility::GameSetting()->MAXLevelCount(), 7);
    EXPECT_FLOAT_EQ(SettingUtility::QualitySetting()->QualityDegradeCheckTimeThreshold(), 4.0f);
    EXPECT_EQ(SettingUtility::RoadSetting()->RoadLaneCount(), 3);
    EXPECT_FLOAT_EQ(SettingUtility::CarControlSetting()->ControlMaxRatioToScreenWidth(), 0.5f);
    EXPECT_EQ(SettingUtility::ReportSetting()->AppsFlyerDevKeyAndroid(), "secret-dev-key");
    EXPECT_EQ(SettingUtility::AdvertisementSetting()->InterstitialAdCanPlayMinLevel(), 6);

    // Unloading has to clear the getters and release the assets too, hence the database count of
    // zero.
    SettingUtility::UnloadSettings();
    EXPECT_TRUE(AllNull());
    EXPECT_EQ(engine::AssetDatabase::Instance().LoadedCount(), 0u);
}

TEST_F(SettingUtilityTest, TheSixLoadsStartTogether) {
    WriteAll();
    auto outcome = std::make_shared<testing::TaskOutcome<void>>();
    // Started without Run, which would drive the task to its end; the requests have to be seen
    // while still pending. The shared outcome receives the result later.
    testing::CaptureOutcome(SettingUtility::LoadSettingsAsync(), outcome).Forget();
    // All six requested before any frame ran, with consecutive ids in load order.
    EXPECT_EQ(engine::AssetDatabase::Instance().PendingCount(), 6u);
    for (int id = 0; id < 6; ++id) {
        EXPECT_TRUE(ResourceUtility::IsLoading(id)) << id;
    }
    // Ids 0 to 5 belong to the six loads, so 6 has not been handed out. This holds only while
    // nothing else is loaded earlier in the test.
    EXPECT_FALSE(ResourceUtility::IsLoading(6));
    // One frame is enough to finish all six, because none waits for another.
    RunFrame();
    EXPECT_TRUE(outcome->done);
}

TEST_F(SettingUtilityTest, AFileOfAnotherRecordTypeLeavesItsPropertyEmpty) {
    WriteAll();
    // Valid JSON that declares another record type, so the task succeeds and only the RoadSetting
    // getter stays null.
    Write("Setting/RoadSetting.asset", "CarControlSetting", "{}");
    const auto outcome = Run(SettingUtility::LoadSettingsAsync());
    ASSERT_EQ(outcome->ErrorMessage(), "");
    EXPECT_EQ(SettingUtility::RoadSetting(), nullptr);
    EXPECT_NE(SettingUtility::GameSetting(), nullptr);
    EXPECT_NE(SettingUtility::CarControlSetting(), nullptr);
    // The mismatched asset must not stay loaded, since no getter refers to it.
    EXPECT_FALSE(
        engine::AssetDatabase::Instance().IsLoaded("Assets/Game/Setting/RoadSetting.asset"));
}

TEST_F(SettingUtilityTest, AFailedLoadFailsTheTaskNamingThePathAndStoresNothing) {
    WriteAll();
    std::filesystem::remove(tree.GameFolder() / "Setting/ReportSetting.asset");
    const auto outcome = Run(SettingUtility::LoadSettingsAsync());
    ASSERT_TRUE(outcome->done);
    // The text before the path means "cannot load".
    EXPECT_EQ(outcome->ErrorMessage(), "无法载入Assets/Game/Setting/ReportSetting.asset");
    // The other five files are valid, yet none of them is stored or stays loaded.
    EXPECT_TRUE(AllNull());
    EXPECT_EQ(engine::AssetDatabase::Instance().LoadedCount(), 0u);
}

TEST_F(SettingUtilityTest, ABrokenSettingFailsWithTheSameProblemTheContentCheckerReports) {
    // data is the whole file text; problem is the checker's line, which begins with the asset
    // path.
    struct Case {
        const char* data;
        std::string problem;
    };
    const std::string file = "Assets/Game/Setting/RoadSetting.asset";
    const Case cases[] = {
        {R"({"type": "RoadSetting", "data": {"roadLaneCount": "five"}})",
         file + ": /data/roadLaneCount: expected an integer"},
        {"{\"type\": \"RoadSetting\",\n \"data\": {\"roadLaneCount\": 5,}}",
         file + ": parse error at line 2, column 30: syntax error while parsing object key - "
                "unexpected '}'; expected string literal"},
    };
    engine::ContentChecker checker;
    RegisterGameContentTypes(checker);
    for (const Case& c : cases) {
        WriteAll();
        tree.Write("Setting/RoadSetting.asset", c.data);
        const auto outcome = Run(SettingUtility::LoadSettingsAsync());
        ASSERT_TRUE(outcome->done);
        EXPECT_EQ(outcome->ErrorMessage(), "无法载入" + file);
        // ErrorMessage stops at the path, while ExceptionMessage also carries the cause. substr
        // drops the path from problem, so the expected text names it once and goes on with ":
        // /data/roadLaneCount: expected an integer".
        EXPECT_EQ(engine::ExceptionMessage(outcome->error),
                  "无法载入" + file + c.problem.substr(file.size()));
        EXPECT_TRUE(AllNull());
        // The checker reads the same file with the same words.
        EXPECT_THAT(checker.Check(tree.GameFolder()).problems, ::testing::Contains(c.problem));
    }
}

TEST_F(SettingUtilityTest, TheLevelLoopFollowsTheLoadedMaxLevelCount) {
    GameDataSystem* data = CreateDataSystem();
    WriteAll();  // maxLevelCount 7
    ASSERT_EQ(Run(SettingUtility::LoadSettingsAsync())->ErrorMessage(), "");
    std::vector<int> levels;
    for (int i = 0; i < 8; ++i) {
        data->IncreaseLevel();
        levels.push_back(data->Level());
    }
    // Eight increases from level 1: the first six reach 7, the loaded maximum, then the seventh
    // goes back to 5, where the loop starts, and the eighth gives 6.
    EXPECT_THAT(levels, ::testing::ElementsAre(2, 3, 4, 5, 6, 7, 5, 6));
}

TEST_F(SettingUtilityTest, AVariantReplacesASettingThroughItsRelativePath) {
    RegisterGameRecordTypes();
    WriteAll();
    // The replacement lies under the variant's folder at the same relative path as the original,
    // and the variant's asset list names that path.
    Write("Variants/V/Setting/RoadSetting.asset", "RoadSetting", R"({"roadLaneCount": 4})");
    Write("Variants/V/VariantAssetData.asset", "VariantAssetData",
          R"({"variantAssetPaths": ["Setting/RoadSetting.asset"]})");
    VariantConfig config;
    engine::ReadContext ctx("config", engine::ReadMode::Strict);
    engine::ReadRecord(engine::Json{{"folder", "V"}}, config, ctx);
    // The variant's list must be loaded before the settings are, or the base file with 3 lanes
    // would be read.
    ASSERT_EQ(Run(SystemBase::New<GameVariantSystem>(config)->LoadVariantAssetDataAsync())
                  ->ErrorMessage(),
              "");

    ASSERT_EQ(Run(SettingUtility::LoadSettingsAsync())->ErrorMessage(), "");
    EXPECT_EQ(SettingUtility::RoadSetting()->RoadLaneCount(), 4);
    // The variant does not list GameSetting, so the base file's 7 stays.
    EXPECT_EQ(SettingUtility::GameSetting()->MAXLevelCount(), 7);
}

TEST_F(SettingUtilityTest, TheCredentialsNeverReachTheLog) {
    WriteAll();
    // Capturing starts before the first load, so the log of both the successful and the failing
    // run is searched.
    engine::ScopedLogCapture log;
    ASSERT_EQ(Run(SettingUtility::LoadSettingsAsync())->ErrorMessage(), "");
    // Makes the second load fail while the file with the key is still there to be read.
    std::filesystem::remove(tree.GameFolder() / "Setting/GameSetting.asset");
    EXPECT_THAT(Run(SettingUtility::LoadSettingsAsync())->ErrorMessage(),
                Not(HasSubstr("secret-dev-key")));
    EXPECT_THAT(log.Text(), Not(HasSubstr("secret-dev-key")));
}

// The credentials record has no text form, so no stream or test failure can print it.
template <typename T>
concept Streamable = requires(std::ostream& out, const T& value) {
    out << value;
};
// Checked while compiling, so an operator<< for ReportSetting that is visible here stops the
// build.
static_assert(!Streamable<ReportSetting>);

}  // namespace
}  // namespace game
