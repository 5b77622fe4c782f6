// The settings the game ships with: they load as the game loads them, hold the tuned values
// the rest of the game relies on, and pass the content checker.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ContentChecker.h"
#include "game/boot/ContentTypes.h"
#include "game/data/AdvertisementSetting.h"
#include "game/data/CarControlSetting.h"
#include "game/data/GameDataSystem.h"
#include "game/data/GameSetting.h"
#include "game/data/QualitySetting.h"
#include "game/data/ReportSetting.h"
#include "game/data/RoadSetting.h"
#include "game/data/SettingUtility.h"
#include "tests/game/variant/ResourceTestSupport.h"

namespace game {
namespace {

namespace fs = std::filesystem;

class SettingShippedAssetsTest : public testing::ResourceFixture {
protected:
    void SetUp() override {
        ResourceFixture::SetUp();
        UseAssetRoot(SourceAssetRoot());
        const auto outcome = Run(SettingUtility::LoadSettingsAsync());
        ASSERT_TRUE(outcome->done);
        ASSERT_EQ(outcome->ErrorMessage(), "");
    }
};

// A second boot in one process, after the asset database was reset under the first one's
// settings: the old assets are gone with the reset and the new ones load as the only copies.
TEST_F(SettingShippedAssetsTest, ASecondBootAfterTheAssetDatabaseWasResetLoadsAfresh) {
    engine::AssetDatabase::Instance().Reset();
    UseAssetRoot(SourceAssetRoot());

    ASSERT_EQ(Run(SettingUtility::LoadSettingsAsync())->ErrorMessage(), "");

    ASSERT_NE(SettingUtility::GameSetting(), nullptr);
    EXPECT_GT(SettingUtility::GameSetting()->MAXLevelCount(), 0);
    EXPECT_TRUE(
        engine::AssetDatabase::Instance().IsLoaded("Assets/Game/Setting/GameSetting.asset"));
}

// Past the last level the content level goes back to GameDataSystem::kLoopStartLevel while
// currentLevel keeps counting, and every level of the loop has its shipped setting.
TEST_F(SettingShippedAssetsTest, PastTheLastLevelThePassLoopsThroughShippedLevels) {
    GameDataSystem* data = CreateDataSystem();
    ASSERT_EQ(Run(SettingUtility::LoadSettingsAsync())->ErrorMessage(), "");
    const int last = SettingUtility::GameSetting()->MAXLevelCount();
    std::map<int, int> contentLevel{{1, data->Level()}};
    for (int currentLevel = 2; currentLevel <= 2 * last + 5; ++currentLevel) {
        data->IncreaseLevel();
        ASSERT_EQ(data->CurrentLevel(), currentLevel);
        contentLevel[currentLevel] = data->Level();
    }
    EXPECT_EQ(contentLevel[last], last);
    EXPECT_EQ(contentLevel[last + 1], GameDataSystem::kLoopStartLevel);
    EXPECT_EQ(contentLevel[last + 5], GameDataSystem::kLoopStartLevel + 4);
    const int loop = last - GameDataSystem::kLoopStartLevel + 1;
    EXPECT_EQ(contentLevel[last + loop], last);
    EXPECT_EQ(contentLevel[last + loop + 1], GameDataSystem::kLoopStartLevel);
    const fs::path folder = fs::path(LANECHASE_SOURCE_ROOT) / "assets/Game/Setting/LevelSettings";
    for (const auto& [currentLevel, level] : contentLevel) {
        SCOPED_TRACE("level " + std::to_string(currentLevel));
        EXPECT_TRUE(fs::is_regular_file(folder / (std::to_string(level) + ".asset")));
    }
    data->ClearSaveData();
}

TEST_F(SettingShippedAssetsTest, GameSettingMakesAPlayableFirstPass) {
    const GameSetting& s = *SettingUtility::GameSetting();
    // One pass plays every level there is content for.
    EXPECT_EQ(s.MAXLevelCount(), 20);
    EXPECT_EQ(s.LevelToShowUpgrade(), 3);
    // The special levels are taught inside the guided levels and before the loop starts.
    const auto guided = [&](int level) {
        return std::find(s.GuideLevel().begin(), s.GuideLevel().end(), level) !=
               s.GuideLevel().end();
    };
    EXPECT_TRUE(guided(s.RaceLevel()));
    EXPECT_TRUE(guided(s.BarriadesNormalLevel()));
    EXPECT_NE(s.RaceLevel(), s.BarriadesNormalLevel());
    for (int level : {s.RaceLevel(), s.BarriadesNormalLevel(), s.TimeStopNormalLevel(),
                      s.LevelToShowUpgrade()}) {
        EXPECT_GE(level, 1);
        EXPECT_LE(level, s.MAXLevelCount());
    }
    // The chase is reported before the player gets close enough to stop time.
    EXPECT_GT(s.ChaseDistance(), s.TimeStopDistanceToEnemy());
    EXPECT_GT(s.TimeStopDistanceToEnemy(), 0.0f);
    EXPECT_FLOAT_EQ(s.TapToStartTimeScale(), 0.1f);
    EXPECT_FLOAT_EQ(s.TapToStartTimeScaleBackTime(), 0.5f);
    // The upgrade hop leaves the ground and lands again.
    const engine::AnimationCurve& hop = s.UpgradeCarHeightCurve();
    ASSERT_GE(hop.Length(), 2);
    const float duration = hop.Keys().back().time;
    EXPECT_GT(duration, 0.0f);
    EXPECT_FLOAT_EQ(hop.Evaluate(0.0f), 0.0f);
    EXPECT_GT(hop.Evaluate(duration / 2.0f), 0.0f);
    EXPECT_FLOAT_EQ(hop.Evaluate(duration), 0.0f);
}

TEST_F(SettingShippedAssetsTest, TheOtherFiveHoldTheirShippedValues) {
    // The default ladder's three levels, each asking for 55 frames a second so a device
    // settles where it holds about 60, and below them a 320-wide last level that stays.
    const QualitySetting& quality = *SettingUtility::QualitySetting();
    const QualitySetting defaults;
    ASSERT_EQ(quality.Configs().size(), defaults.Configs().size() + 1);
    for (std::size_t i = 0; i < defaults.Configs().size(); ++i) {
        EXPECT_EQ(quality.Configs()[i].TargetFrameRate(), 55);
        EXPECT_EQ(quality.Configs()[i].Resolution(), defaults.Configs()[i].Resolution());
        EXPECT_EQ(quality.Configs()[i].EnableHDR(), defaults.Configs()[i].EnableHDR());
        EXPECT_EQ(quality.Configs()[i].EnableShadow(), defaults.Configs()[i].EnableShadow());
    }
    const QualityConfig& last = quality.Configs().back();
    EXPECT_EQ(last.TargetFrameRate(), 1);
    EXPECT_EQ(last.Resolution(), 320);
    EXPECT_FALSE(last.EnableHDR());
    EXPECT_FALSE(last.EnableShadow());

    const RoadSetting& road = *SettingUtility::RoadSetting();
    EXPECT_EQ(road.RoadLaneCount(), 5);
    // A car steered to the edge keeps its centre on the outermost lane.
    EXPECT_LE(road.RoadWidth() / 2.0f, road.InnerRoadWidth() / 2.0f);
    EXPECT_GT(road.RoadWidth() / 2.0f,
              road.InnerRoadWidth() / 2.0f - road.InnerRoadWidth() / road.RoadLaneCount() / 2.0f);
    EXPECT_GT(road.StartLoadNewRoadSegmentAheadOfDistance(),
              road.StartUnloadOldRoadSegmentBehindOfDistance());

    EXPECT_FLOAT_EQ(SettingUtility::CarControlSetting()->ControlMaxRatioToScreenWidth(), 1.0f);

    // The publisher supplies the real keys with a build; none are committed.
    const ReportSetting& report = *SettingUtility::ReportSetting();
    EXPECT_TRUE(report.AppsFlyerDevKeyIOS().empty());
    EXPECT_TRUE(report.AppsFlyerDevKeyAndroid().empty());
    EXPECT_TRUE(report.AppsFlyerIosAppId().empty());
    const AdvertisementSetting& ads = *SettingUtility::AdvertisementSetting();
    EXPECT_TRUE(ads.Key().empty());
    EXPECT_TRUE(ads.InterstitialKey(false).empty());
    EXPECT_TRUE(ads.InterstitialKey(true).empty());
    EXPECT_EQ(ads.InterstitialAdCanPlayMinLevel(), 3);
}

TEST(SettingShippedContentTest, TheCheckerPassesTheShippedFilesAndWouldReportAnUnknownKey) {
    engine::ContentChecker checker;
    RegisterGameContentTypes(checker);
    const fs::path shipped = fs::path(LANECHASE_SOURCE_ROOT) / "assets";
    EXPECT_THAT(checker.Check(shipped / "Game").problems, ::testing::IsEmpty());

    // The same settings with one misspelt key.
    engine::testing::TempAssetTree copy;
    fs::copy(shipped / "Game/Setting", copy.GameFolder() / "Setting", fs::copy_options::recursive);
    // The sound set in Setting names the clips.
    fs::copy(shipped / "Game/Sound", copy.GameFolder() / "Sound", fs::copy_options::recursive);
    fs::copy(shipped / "Game/Variants", copy.GameFolder() / "Variants",
             fs::copy_options::recursive);
    const std::string misspelt =
        copy.Write("Setting/RoadSetting.asset",
                   R"({"type": "RoadSetting", "data": {"roadLaneCount": 5, "roadLaneCuont": 4}})");
    const engine::ContentCheckReport report = checker.Check(copy.GameFolder());
    EXPECT_THAT(report.problems,
                ::testing::ElementsAre(::testing::AllOf(::testing::HasSubstr(misspelt),
                                                        ::testing::HasSubstr("roadLaneCuont"))));
    engine::AssetDatabase::Instance().Reset();
}

}  // namespace
}  // namespace game
