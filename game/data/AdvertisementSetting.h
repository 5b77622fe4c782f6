#pragma once

#include <cstdint>
#include <string>
#include <tuple>

#include "engine/assets/Record.h"
#include "game/utility/PlatformUtility.h"

namespace game {

// The ad network's keys and the pacing of interstitials. The game shows no advertisements, so
// nothing reads the pacing yet; the keys are the publisher's and stay empty in the repository.
// Read-only for the game.
class AdvertisementSetting {
public:
    // Every platform but the iPhone uses the Android placements (the desktop builds too).
    static bool RunningOnIPhone() { return PlatformUtility::IsIPhone(); }

    // Application key of the ad network.
    const std::string& Key() const { return key_; }
    // Placement keys of the platform the game runs on.
    const std::string& InterstitialKey(bool onIPhone = RunningOnIPhone()) const {
        return onIPhone ? iosInterstitialKey_ : androidInterstitialKey_;
    }
    const std::string& RewardKey(bool onIPhone = RunningOnIPhone()) const {
        return onIPhone ? iosRewardKey_ : androidRewardKey_;
    }
    const std::string& BannerKey(bool onIPhone = RunningOnIPhone()) const {
        return onIPhone ? iosBannerKey_ : androidBannerKey_;
    }
    // Lowest level at which an interstitial may play.
    std::int32_t InterstitialAdCanPlayMinLevel() const { return interstitialAdCanPlayMinLevel_; }
    // Minimum seconds between two interstitials.
    float InterstitialAdCoolDownSeconds() const { return interstitialAdCoolDownSeconds_; }
    // Whether a completed rewarded ad restarts the interstitial cool-down.
    bool SuccessRewardAdResetInterstitialAdCoolDown() const {
        return successRewardAdResetInterstitialAdCoolDown_;
    }

    static constexpr auto Fields() {
        return std::make_tuple(
            engine::Field("key", &AdvertisementSetting::key_),
            engine::Field("androidInterstitialKey", &AdvertisementSetting::androidInterstitialKey_),
            engine::Field("androidRewardKey", &AdvertisementSetting::androidRewardKey_),
            engine::Field("androidBannerKey", &AdvertisementSetting::androidBannerKey_),
            engine::Field("iosInterstitialKey", &AdvertisementSetting::iosInterstitialKey_),
            engine::Field("iosRewardKey", &AdvertisementSetting::iosRewardKey_),
            engine::Field("iosBannerKey", &AdvertisementSetting::iosBannerKey_),
            engine::Field("interstitialAdCanPlayMinLevel",
                          &AdvertisementSetting::interstitialAdCanPlayMinLevel_),
            engine::Field("interstitialAdCoolDownSeconds",
                          &AdvertisementSetting::interstitialAdCoolDownSeconds_),
            engine::Field("successRewardAdResetInterstitialAdCoolDown",
                          &AdvertisementSetting::successRewardAdResetInterstitialAdCoolDown_));
    }

private:
    std::string key_;
    std::string androidInterstitialKey_;
    std::string androidRewardKey_;
    std::string androidBannerKey_;
    std::string iosInterstitialKey_;
    std::string iosRewardKey_;
    std::string iosBannerKey_;
    std::int32_t interstitialAdCanPlayMinLevel_ = 3;
    float interstitialAdCoolDownSeconds_ = 60.0f;
    bool successRewardAdResetInterstitialAdCoolDown_ = true;
};

}  // namespace game
