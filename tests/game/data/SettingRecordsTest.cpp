// The settings records: what a new record holds, and that every field is read under its name.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/Record.h"
#include "game/data/AdvertisementSetting.h"
#include "game/data/CarControlSetting.h"
#include "game/data/GameSetting.h"
#include "game/data/QualitySetting.h"
#include "game/data/ReportSetting.h"
#include "game/data/RoadSetting.h"
#include "game/variant/GameVariantSetting.h"
#include "game/variant/VariantAssetData.h"

namespace game {
namespace {

// A strict read, so a key the record does not have fails the test.
template <typename T>
T Read(const engine::Json& data) {
    // The record starts from its own defaults and keys left out of data keep them, so a partial
    // JSON is enough to check a single field.
    T record;
    engine::ReadContext ctx("record", engine::ReadMode::Strict);
    engine::ReadRecord(data, record, ctx);
    return record;
}

// Reading back what was written gives the same JSON: every field is read under the name
// it is written under.
template <typename T>
void ExpectRoundTrip(const engine::Json& data) {
    // Read is strict, so a misspelt key fails here before anything is compared. A value proves
    // that its field was read only when it differs from the default: maxLevelCount 9 cannot come
    // from a fresh record, which holds 5.
    const engine::Json written = engine::WriteRecord(Read<T>(data));
    for (auto it = data.begin(); it != data.end(); ++it) {
        SCOPED_TRACE(it.key());
        // ASSERT leaves only this helper, not the calling test, and keeps at() from being asked
        // for an absent key. The trace adds the key's name to a failure.
        ASSERT_TRUE(written.contains(it.key()));
        EXPECT_EQ(written.at(it.key()), it.value());
    }
    // The loop looks only at the keys in data. Equal sizes also rule out extra ones, so a field
    // that WriteRecord emits but the test's JSON leaves out fails here.
    EXPECT_EQ(written.size(), data.size());
}

TEST(SettingRecordsTest, GameSettingDefaultsAndFields) {
    const GameSetting setting;
    EXPECT_EQ(setting.MAXLevelCount(), 5);
    EXPECT_TRUE(setting.OperationLevel().empty());
    EXPECT_TRUE(setting.ChaseLevel().empty());
    EXPECT_TRUE(setting.GuideLevel().empty());
    EXPECT_EQ(setting.ChaseDistance(), 0.0f);
    EXPECT_EQ(setting.BarriadesNormalLevel(), 0);
    EXPECT_EQ(setting.RaceLevel(), 0);
    EXPECT_EQ(setting.TimeStopNormalLevel(), 0);
    EXPECT_EQ(setting.TimeStopDistanceToEnemy(), 0.0f);
    EXPECT_EQ(setting.LevelToShowUpgrade(), 3);
    // The start, middle and end samples each return the time passed in, so the default rises from
    // 0 to 1 and is at half height halfway. The shape between these points is not checked.
    EXPECT_FLOAT_EQ(setting.UpgradeCarHeightCurve().Evaluate(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(setting.UpgradeCarHeightCurve().Evaluate(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(setting.UpgradeCarHeightCurve().Evaluate(1.0f), 1.0f);
    EXPECT_FLOAT_EQ(setting.TapToStartTimeScale(), 0.1f);
    EXPECT_FLOAT_EQ(setting.TapToStartTimeScaleBackTime(), 0.5f);

    // Every value differs from its default, and the neighbouring level fields get different
    // numbers (5, 6, 7), so two swapped names show up. The fractions, such as 31.5 and 0.25, are
    // exact in binary; a value like 0.1 would change when it passes through a float and no longer
    // equal the JSON number.
    ExpectRoundTrip<GameSetting>({{"maxLevelCount", 9},
                                  {"operationLevel", {1}},
                                  {"chaseLevel", {2, 3}},
                                  {"guideLevel", {4}},
                                  {"chaseDistance", 31.5},
                                  {"barriadesNormalLevel", 5},
                                  {"raceLevel", 6},
                                  {"timeStopNormalLevel", 7},
                                  {"timeStopDistanceToEnemy", 8.5},
                                  {"levelToShowUpgrade", 1},
                                  {"upgradeCarHeightCurve", {{"keys", {{0.0, 0.0, 0.0, 2.0}}}}},
                                  {"tapToStartTimeScale", 0.25},
                                  {"tapToStartTimeScaleBackTime", 0.75}});
}

TEST(SettingRecordsTest, QualitySettingHasThreeLevelsFromBestToCheapest) {
    struct Expected {
        int targetFrameRate;
        int resolution;
        bool hdr;
        bool shadow;
    };
    // One row per level, in the order of Configs(). Soft shadow has no column because it is on in
    // all three, even in the last, where shadows themselves are off.
    const Expected expected[] = {
        {45, 1080, true, true}, {35, 720, false, true}, {1, 480, false, false}};
    const QualitySetting setting;
    // Stops the test if the count is off, since the loop below indexes three entries.
    ASSERT_EQ(setting.Configs().size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const QualityConfig& c = setting.Configs()[i];
        EXPECT_EQ(c.TargetFrameRate(), expected[i].targetFrameRate);
        EXPECT_EQ(c.Resolution(), expected[i].resolution);
        EXPECT_EQ(c.EnableHDR(), expected[i].hdr);
        EXPECT_TRUE(c.EnableSoftShadow());
        EXPECT_EQ(c.EnableShadow(), expected[i].shadow);
    }
    EXPECT_FLOAT_EQ(setting.QualityDegradeCheckTimeThreshold(), 8.0f);

    // An entry added in the content starts as the best level; the list replaces the default.
    const QualitySetting read = Read<QualitySetting>({{"configs", {{{"resolution", 540}}}}});
    // One entry, not four: the three defaults are gone. The entry names only its resolution, so
    // 540 comes from the JSON, while 45 frames and the shadow come from a new QualityConfig.
    ASSERT_EQ(read.Configs().size(), 1u);
    EXPECT_EQ(read.Configs()[0].TargetFrameRate(), 45);
    EXPECT_EQ(read.Configs()[0].Resolution(), 540);
    EXPECT_TRUE(read.Configs()[0].EnableShadow());

    // The list under configs is compared as one value, so a missing or extra key inside the entry
    // fails too, although the size check in ExpectRoundTrip counts only the outer keys. All five
    // fields of the entry therefore have to be listed.
    ExpectRoundTrip<QualitySetting>({{"configs",
                                      {{{"targetFrameRate", 50},
                                        {"resolution", 900},
                                        {"enableHDR", false},
                                        {"enableSoftShadow", false},
                                        {"enableShadow", true}}}},
                                     {"qualityDegradeCheckTimeThreshold", 3.0}});
}

TEST(SettingRecordsTest, RoadAndCarControlDefaultsAndFields) {
    const RoadSetting road;
    EXPECT_FLOAT_EQ(road.RoadWidth(), 20.0f);
    EXPECT_FLOAT_EQ(road.InnerRoadWidth(), 19.0f);
    EXPECT_EQ(road.RoadLaneCount(), 5);
    EXPECT_EQ(road.InitialLoadRoadSegmentCount(), 10);
    EXPECT_FLOAT_EQ(road.StartLoadNewRoadSegmentAheadOfDistance(), 100.0f);
    EXPECT_FLOAT_EQ(road.StartUnloadOldRoadSegmentBehindOfDistance(), 50.0f);
    // None of these six values is a default or appears twice, so a field that is skipped or read
    // under another's name does not compare equal.
    ExpectRoundTrip<RoadSetting>({{"roadWidth", 16.0},
                                  {"innerRoadWidth", 15.0},
                                  {"roadLaneCount", 4},
                                  {"initialLoadRoadSegmentCount", 6},
                                  {"startLoadNewRoadSegmentAheadOfDistance", 80.0},
                                  {"startUnloadOldRoadSegmentBehindOfDistance", 40.0}});

    EXPECT_FLOAT_EQ(CarControlSetting().ControlMaxRatioToScreenWidth(), 1.0f);
    ExpectRoundTrip<CarControlSetting>({{"controlMaxRatioToScreenWidth", 0.5}});
}

TEST(SettingRecordsTest, ReportAndAdvertisementKeysComeFromTheAsset) {
    // Each key gets its own text, so a getter that returns its neighbour's value fails.
    const ReportSetting report = Read<ReportSetting>({{"appsFlyerDevKeyIOS", "i"},
                                                      {"appsFlyerDevKeyAndroid", "a"},
                                                      {"appsFlyerIosAppId", "id"}});
    EXPECT_EQ(report.AppsFlyerDevKeyIOS(), "i");
    EXPECT_EQ(report.AppsFlyerDevKeyAndroid(), "a");
    EXPECT_EQ(report.AppsFlyerIosAppId(), "id");
    // A record that was not read from an asset carries no key.
    EXPECT_TRUE(ReportSetting().AppsFlyerDevKeyAndroid().empty());

    const AdvertisementSetting defaults;
    EXPECT_EQ(defaults.InterstitialAdCanPlayMinLevel(), 3);
    EXPECT_FLOAT_EQ(defaults.InterstitialAdCoolDownSeconds(), 60.0f);
    EXPECT_TRUE(defaults.SuccessRewardAdResetInterstitialAdCoolDown());
    EXPECT_TRUE(defaults.Key().empty());

    // The small letter stands for the platform and the capital for the placement, so a mixed-up
    // getter shows which value it took: iosRewardKey holds iR. The same JSON serves the round trip
    // and the getter checks below.
    const engine::Json keys = {{"key", "app"},
                               {"androidInterstitialKey", "aI"},
                               {"androidRewardKey", "aR"},
                               {"androidBannerKey", "aB"},
                               {"iosInterstitialKey", "iI"},
                               {"iosRewardKey", "iR"},
                               {"iosBannerKey", "iB"},
                               {"interstitialAdCanPlayMinLevel", 4},
                               {"interstitialAdCoolDownSeconds", 30.0},
                               {"successRewardAdResetInterstitialAdCoolDown", false}};
    ExpectRoundTrip<AdvertisementSetting>(keys);
    const AdvertisementSetting ads = Read<AdvertisementSetting>(keys);
    EXPECT_EQ(ads.Key(), "app");
    // The desktop build takes the Android placements.
    EXPECT_EQ(ads.InterstitialKey(), "aI");
    EXPECT_EQ(ads.RewardKey(), "aR");
    EXPECT_EQ(ads.BannerKey(), "aB");
    // Passing true selects the iOS keys, whatever platform the test was built for.
    EXPECT_EQ(ads.InterstitialKey(true), "iI");
    EXPECT_EQ(ads.RewardKey(true), "iR");
    EXPECT_EQ(ads.BannerKey(true), "iB");
}

TEST(SettingRecordsTest, VariantRecordsDefaultsAndFields) {
    const GameVariantSetting setting;
    EXPECT_EQ(setting.VariantVersion(), 1);
    EXPECT_EQ(setting.DefaultVariantWeight(), 100);
    EXPECT_TRUE(setting.VariantConfigs().empty());
    const VariantConfig config;
    EXPECT_EQ(config.Name(), "Variant");
    EXPECT_EQ(config.Folder(), "");
    // A new config is usable without a logic entry, since it falls back to Default.
    EXPECT_EQ(config.Logic(), GameVariantLogic::Default);
    EXPECT_EQ(config.Weight(), 100);

    // The logic travels as the enumerator's name, so the text Default has to come back and not a
    // number. The two weights differ (50 outside, 25 in the entry), so the setting's default
    // weight cannot pass for the entry's own.
    ExpectRoundTrip<GameVariantSetting>(
        {{"variantVersion", 2},
         {"defaultVariantWeight", 50},
         {"variantConfigs",
          {{{"name", "Blue"}, {"folder", "BlueFolder"}, {"logic", "Default"}, {"weight", 25}}}}});
    ExpectRoundTrip<VariantAssetData>({{"rootFolderName", "Assets/Game/Variants/Blue"},
                                       {"variantAssetPaths", {"Scene/A.scene"}}});
}

}  // namespace
}  // namespace game
