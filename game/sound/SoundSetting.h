#pragma once

namespace game {

// Tuning of the game's sounds.
class SoundSetting {
public:
    SoundSetting() = default;
    explicit SoundSetting(float groundedAudioRequiresMinGroundedSpeed)
        : groundedAudioRequiresMinGroundedSpeed_(groundedAudioRequiresMinGroundedSpeed) {}

    // Below this speed a car on the ground makes no rolling sound.
    float GroundedAudioRequiresMinGroundedSpeed() const {
        return groundedAudioRequiresMinGroundedSpeed_;
    }

private:
    float groundedAudioRequiresMinGroundedSpeed_ = 5.0f;
};

}  // namespace game
