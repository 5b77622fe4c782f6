#pragma once

#include <cstdint>
#include <functional>

#include "engine/async/Task.h"
#include "game/kernel/SystemBase.h"

namespace game {

// The ad service the rest of the game would ask for interstitial and rewarded ads. The game
// ships without an ad network, so it reports that no ad can be shown, and every show
// finishes at once as an ad that did not play. Start-up does not create it; whoever does
// hands it the switch of the black form's input blocker.
class AdvertisementSystem : public SpecificSystemBase<AdvertisementSystem> {
public:
    // Shows or hides the full-screen input blocker of the black form and does nothing while
    // that form is not open (UIUtility::EnableFullScreenUIBlock). The UI sits above this
    // folder, so the switch is handed in.
    using BlockSwitch = std::function<void(bool isEnable)>;

    // An empty switch: there is no black form to block input with.
    explicit AdvertisementSystem(BlockSwitch enableBlock = {});

    bool CanShowInterstitial() const { return false; }
    bool CanShowReward() const { return false; }

    // Shows nothing: drops a stored interstitial callback, lifts the blocker and calls
    // onComplete (when given) before returning.
    void ShowInterstitial(std::function<void()> onComplete);
    // Finished by the time it is first awaited.
    engine::Task<void> ShowInterstitialAsync();
    // Shows nothing: a stored reward callback hears false and is dropped, the blocker is
    // lifted, and onComplete (when given) hears false: no reward.
    void ShowReward(std::function<void(bool)> onComplete);
    // Finishes with false by the time it is first awaited.
    engine::Task<bool> ShowRewardAsync();

    void EnableBlock(bool isEnable);

    // An ad's own sound replaces the game's on the iPhone: the game goes silent while one
    // plays and comes back afterwards unless the player muted it. Other platforms mix both.
    void OnStartPlayAdvertisement();
    void OnStopPlayAdvertisement();

    std::int32_t InterstitialAdPlayedCount() const { return interstitialAdPlayedCount; }
    float LastInterstitialShownTime() const { return lastInterstitialShownTime; }

private:
    BlockSwitch enableBlock_;
    std::function<void()> onInterstitialAdPlayComplete;
    std::function<void(bool)> onRewardAdPlayComplete;
    // Unscaled seconds since start-up at the last interstitial; kept for the pacing an ad
    // network would bring.
    float lastInterstitialShownTime = 0.0f;
    std::int32_t interstitialAdPlayedCount = 0;
};

}  // namespace game
