/*
 * Answers each ad request on the spot with the outcome of an ad that did not play. The async forms
 * go through the callback forms, which lift the input blocker first and then call back before they
 * return. The start and stop hooks change the master volume on the iPhone alone.
 */
#include "game/advertisement/AdvertisementSystem.h"

#include <utility>

#include "engine/async/CompletionSource.h"
#include "engine/audio/AudioDevice.h"
#include "game/data/GameDataSystem.h"
#include "game/utility/PlatformUtility.h"

namespace game {

AdvertisementSystem::AdvertisementSystem(BlockSwitch enableBlock)
    : enableBlock_(std::move(enableBlock)) {}

void AdvertisementSystem::ShowInterstitial(std::function<void()> onComplete) {
    onInterstitialAdPlayComplete = nullptr;
    EnableBlock(false);
    if (onComplete) {
        onComplete();
    }
}

engine::Task<void> AdvertisementSystem::ShowInterstitialAsync() {
    engine::CompletionSource<void> shown;
    // The callback runs inside this call, so the result is already set when the task is handed out
    // below.
    ShowInterstitial([shown]() mutable { shown.TrySetResult(); });
    return shown.GetTask();
}

void AdvertisementSystem::ShowReward(std::function<void(bool)> onComplete) {
    // Moved out first: the callback may ask for the next ad.
    if (std::function<void(bool)> stored = std::exchange(onRewardAdPlayComplete, nullptr)) {
        stored(false);
    }
    EnableBlock(false);
    if (onComplete) {
        onComplete(false);
    }
}

engine::Task<bool> AdvertisementSystem::ShowRewardAsync() {
    engine::CompletionSource<bool> rewarded;
    ShowReward([rewarded](bool success) mutable { rewarded.TrySetResult(success); });
    return rewarded.GetTask();
}

void AdvertisementSystem::EnableBlock(bool isEnable) {
    // Calling an empty std::function throws, so a system built without a switch skips the call.
    if (enableBlock_) {
        enableBlock_(isEnable);
    }
}

void AdvertisementSystem::OnStartPlayAdvertisement() {
    if (PlatformUtility::IsIPhone()) {
        engine::AudioDevice::Instance().SetMasterVolume(0.0f);
    }
}

void AdvertisementSystem::OnStopPlayAdvertisement() {
    if (!PlatformUtility::IsIPhone()) {
        return;
    }
    const GameDataSystem* data = GameDataSystem::Get();
    // With no game data to ask, the player counts as not muted and the sound comes back.
    if (data == nullptr || !data->IsMute()) {
        engine::AudioDevice::Instance().SetMasterVolume(1.0f);
    }
}

}  // namespace game
