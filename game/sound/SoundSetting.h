#pragma once

#include <tuple>

#include "engine/assets/Record.h"

namespace game {

// Tuning of the game's sounds.
class SoundSetting {
public:
    SoundSetting() = default;
    explicit SoundSetting(float groundedAudioRequiresMinGroundedSpeed)
        : groundedAudioRequiresMinGroundedSpeed_(groundedAudioRequiresMinGroundedSpeed) {}

    // World units per second; below this speed a car on the ground makes no rolling sound.
    float GroundedAudioRequiresMinGroundedSpeed() const {
        return groundedAudioRequiresMinGroundedSpeed_;
    }

    static constexpr auto Fields() {
        return std::make_tuple(
            engine::Field("groundedAudioRequiresMinGroundedSpeed",
                          &SoundSetting::groundedAudioRequiresMinGroundedSpeed_));
    }

private:
    float groundedAudioRequiresMinGroundedSpeed_ = 5.0f;
};

}  // namespace game
