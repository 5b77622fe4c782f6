/*
 * Drives the advertisement system through its public calls and checks that show requests end at
 * once without an ad, that the block switch is told to lift, and that the master volume follows
 * the platform around an ad. The fixture hands the system a callback that records each switch in a
 * vector, so tests compare the recorded values; a second fixture runs the same calls against the
 * open black form. The last tests check how placement keys and the platform query follow the
 * platform override, which is shared by the whole process and has to be cleared after use.
 */
#include "game/advertisement/AdvertisementSystem.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/assets/ReadContext.h"
#include "engine/assets/Record.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "game/data/AdvertisementSetting.h"
#include "game/data/GameDataSystem.h"
#include "game/ui/UIUtility.h"
#include "game/ui/forms/BlackForm.h"
#include "game/utility/PlatformUtility.h"
#include "tests/game/ui/UITestSupport.h"

namespace game::testing {
namespace {

using ::testing::ElementsAre;

// The system with a switch that notes what it was asked, on the registry with save data.
class AdvertisementSystemTest : public UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        data = CreateDataSystem();
        // The callback captures the fixture, and GoogleTest builds a new fixture for each test, so
        // blockSwitches starts empty and holds just the switches of the running test.
        ads = SystemBase::New<AdvertisementSystem>(
            [this](bool isEnable) { blockSwitches.push_back(isEnable); });
    }
    void TearDown() override {
        // The override and the master volume outlive the test, so both are put back here. Without
        // this a case run as IPhone would leave the next test on that platform, or silent.
        PlatformUtility::SetPlatformOverride(std::nullopt);
        engine::AudioDevice::Instance().SetMasterVolume(1.0f);
        UIFixture::TearDown();
    }

    GameDataSystem* data = nullptr;
    AdvertisementSystem* ads = nullptr;
    std::vector<bool> blockSwitches;
};

TEST_F(AdvertisementSystemTest, NoAdCanBeShownWhateverTheLevelAndTime) {
    // The counter only labels failures. The level the system sees is raised by IncreaseLevel at
    // the end of each pass.
    for (int level = 1; level <= 25; ++level) {
        EXPECT_FALSE(ads->CanShowInterstitial()) << level;
        EXPECT_FALSE(ads->CanShowReward()) << level;
        data->IncreaseLevel();
        // Well past the interstitial cool-down of the shipped setting.
        for (int frame = 0; frame < 5; ++frame) {
            RunFrame(1.0f / 3.0f);
        }
    }
    // 25 passes of 5 frames of 1/3 s make about 41.7 s, which proves that the clock really ran
    // between the questions.
    EXPECT_GT(engine::Time::UnscaledTime(), 40.0);
}

TEST_F(AdvertisementSystemTest, AnInterstitialFinishesAtOnceAndLiftsTheBlocker) {
    int completions = 0;
    ads->ShowInterstitial([&completions] { ++completions; });
    // Read straight after the call with no frame in between, so the callback must have run before
    // ShowInterstitial returned.
    EXPECT_EQ(completions, 1);
    EXPECT_THAT(blockSwitches, ElementsAre(false));
    EXPECT_NO_THROW(ads->ShowInterstitial(nullptr));
    // Two interstitials were asked for by now, one of them without a callback, and neither counts
    // as played.
    EXPECT_EQ(ads->InterstitialAdPlayedCount(), 0);
}

TEST_F(AdvertisementSystemTest, ARewardedAdFinishesAtOnceWithoutAReward) {
    std::vector<bool> results;
    ads->ShowReward([&results](bool success) { results.push_back(success); });
    // Exactly one call with false, so a caller that grants its reward on true grants nothing.
    EXPECT_THAT(results, ElementsAre(false));
    EXPECT_THAT(blockSwitches, ElementsAre(false));
}

TEST_F(AdvertisementSystemTest, AwaitingAnAdFinishesWithoutWaitingAFrame) {
    // Read before both awaits and compared after them, so a single frame spent on either one fails
    // the test.
    const int frame = engine::Time::FrameCount();
    auto interstitial = Run(ads->ShowInterstitialAsync(), 0);
    EXPECT_TRUE(interstitial->done) << interstitial->ErrorMessage();
    auto reward = Run(ads->ShowRewardAsync(), 0);
    ASSERT_TRUE(reward->done) << reward->ErrorMessage();
    EXPECT_EQ(reward->value, false);
    EXPECT_EQ(engine::Time::FrameCount(), frame);
}

// The switch the game would hand in, on the shipped black form.
using AdvertisementBlackFormTest = UIFixture;

TEST_F(AdvertisementBlackFormTest, TheBlockSwitchReachesTheOpenBlackFormOnly) {
    // The real static function is the switch here, in place of the recording callback, so the
    // effect is read from the form's own object.
    auto* blackFormAds = SystemBase::New<AdvertisementSystem>(&UIUtility::EnableFullScreenUIBlock);
    // Not open yet: nothing to switch, and nothing goes wrong.
    EXPECT_NO_THROW(blackFormAds->EnableBlock(true));

    UseAssetRoot(SourceAssetRoot());
    auto opened = Run(UIUtility::OpenFormAsync<BlackForm>(UIFormType::BlackForm()));
    ASSERT_TRUE(opened->done) << opened->ErrorMessage();
    BlackForm* form = *opened->value;
    ASSERT_NE(form, nullptr);
    engine::GameObject* block = form->BlockGameObject();
    ASSERT_NE(block, nullptr);
    EXPECT_FALSE(block->ActiveSelf());

    blackFormAds->EnableBlock(true);
    EXPECT_TRUE(block->ActiveSelf());
    blackFormAds->ShowReward(nullptr);
    EXPECT_FALSE(block->ActiveSelf());
    // Raised again because ShowReward has just lowered it; otherwise the last check would pass
    // whatever ShowInterstitial did.
    blackFormAds->EnableBlock(true);
    blackFormAds->ShowInterstitial(nullptr);
    EXPECT_FALSE(block->ActiveSelf());
}

struct VolumeCase {
    const char* name;
    RuntimePlatform platform;
    bool muted;
    float during;  // master volume while the ad plays
    float after;   // and once it stopped
};

class AdvertisementVolumeTest : public AdvertisementSystemTest,
                                public ::testing::WithParamInterface<VolumeCase> {};

// On the iPhone the volume goes from 0.5 to 0 and then to 1, or stays 0 when the game is muted, so
// stopping an ad follows the mute setting instead of bringing the 0.5 back. Elsewhere it stays at
// 0.5, even for the muted desktop case.
TEST_P(AdvertisementVolumeTest, OnlyTheIPhoneSilencesTheGameForAnAd) {
    const VolumeCase& c = GetParam();
    PlatformUtility::SetPlatformOverride(c.platform);
    data->SetIsMute(c.muted);
    // Neither 0 nor 1, so that any change shows.
    engine::AudioDevice::Instance().SetMasterVolume(0.5f);
    ads->OnStartPlayAdvertisement();
    EXPECT_FLOAT_EQ(engine::AudioDevice::Instance().MasterVolume(), c.during);
    ads->OnStopPlayAdvertisement();
    EXPECT_FLOAT_EQ(engine::AudioDevice::Instance().MasterVolume(), c.after);
}

// The last argument turns the case name into the test's suffix, so names must be unique and hold
// only characters GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(
    Platforms, AdvertisementVolumeTest,
    ::testing::Values(VolumeCase{"IPhone", RuntimePlatform::IPhone, false, 0.0f, 1.0f},
                      VolumeCase{"IPhoneMuted", RuntimePlatform::IPhone, true, 0.0f, 0.0f},
                      VolumeCase{"Android", RuntimePlatform::Android, false, 0.5f, 0.5f},
                      VolumeCase{"Desktop", RuntimePlatform::Desktop, true, 0.5f, 0.5f}),
    [](const auto& info) { return std::string(info.param.name); });

struct PlacementCase {
    const char* name;
    RuntimePlatform platform;
    const char* interstitial;
    const char* reward;
    const char* banner;
};

class AdvertisementSettingPlatformTest : public ::testing::TestWithParam<PlacementCase> {
protected:
    void TearDown() override { PlatformUtility::SetPlatformOverride(std::nullopt); }
};

TEST_P(AdvertisementSettingPlatformTest, ThePlacementsAreThoseOfThePlatform) {
    const PlacementCase& c = GetParam();
    AdvertisementSetting setting;
    engine::ReadContext ctx("test", engine::ReadMode::Strict);
    engine::ReadRecord(engine::Json{{"androidInterstitialKey", "aI"},
                                    {"androidRewardKey", "aR"},
                                    {"androidBannerKey", "aB"},
                                    {"iosInterstitialKey", "iI"},
                                    {"iosRewardKey", "iR"},
                                    {"iosBannerKey", "iB"}},
                       setting, ctx);
    // Set after the record was read, so the case passes only if the platform is looked up when a
    // key is asked for, not while reading.
    PlatformUtility::SetPlatformOverride(c.platform);
    EXPECT_EQ(setting.InterstitialKey(), c.interstitial);
    EXPECT_EQ(setting.RewardKey(), c.reward);
    EXPECT_EQ(setting.BannerKey(), c.banner);
}

// Each value tells its platform and kind, so a swapped key shows in the failure. Desktop gets the
// Android keys.
INSTANTIATE_TEST_SUITE_P(
    Platforms, AdvertisementSettingPlatformTest,
    ::testing::Values(PlacementCase{"Android", RuntimePlatform::Android, "aI", "aR", "aB"},
                      PlacementCase{"Desktop", RuntimePlatform::Desktop, "aI", "aR", "aB"},
                      PlacementCase{"IPhone", RuntimePlatform::IPhone, "iI", "iR", "iB"}),
    [](const auto& info) { return std::string(info.param.name); });

// A plain test has no TearDown to clear the override, so the body does it. The first check also
// relies on earlier tests having cleared theirs.
TEST(PlatformUtilityTest, TheDesktopBuildRunsAsDesktopUnlessOverridden) {
    EXPECT_EQ(PlatformUtility::Platform(), RuntimePlatform::Desktop);
    PlatformUtility::SetPlatformOverride(RuntimePlatform::IPhone);
    EXPECT_TRUE(PlatformUtility::IsIPhone());
    PlatformUtility::SetPlatformOverride(std::nullopt);
    EXPECT_FALSE(PlatformUtility::IsIPhone());
}

}  // namespace
}  // namespace game::testing
