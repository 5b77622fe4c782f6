#pragma once

#include <tuple>

#include "engine/assets/Record.h"

namespace game {

// How much health an enemy car loses when the player rams it, and how the player's Damage
// upgrades raise that. Read-only for the game.
class EnemyDamageProperty {
public:
    // Base loss per hit.
    float HealthDecreaseEachCollide() const { return healthDecreaseEachCollide_; }
    // Extra loss per Damage level above the level's requirement.
    float HealthDecreaseLevelCompareIncreaseFactor() const {
        return healthDecreaseLevelCompareIncreaseFactor_;
    }
    // Extra loss per Damage upgrade bought for the current level.
    float HealthDecreaseLevelUpIncreaseFactor() const {
        return healthDecreaseLevelUpIncreaseFactor_;
    }

    static constexpr auto Fields() {
        using S = EnemyDamageProperty;
        return std::make_tuple(
            engine::Field("healthDecreaseEachCollide", &S::healthDecreaseEachCollide_),
            engine::Field("healthDecreaseLevelCompareIncreaseFactor",
                          &S::healthDecreaseLevelCompareIncreaseFactor_),
            engine::Field("healthDecreaseLevelUpIncreaseFactor",
                          &S::healthDecreaseLevelUpIncreaseFactor_));
    }

private:
    float healthDecreaseEachCollide_ = 1.0f;
    float healthDecreaseLevelCompareIncreaseFactor_ = 0.2f;
    float healthDecreaseLevelUpIncreaseFactor_ = 0.5f;
};

}  // namespace game
