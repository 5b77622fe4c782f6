#pragma once

#include <cstdint>
#include <tuple>

#include "engine/assets/Record.h"

namespace game {

// The player car's forward speeds, its boosts and its sideways movement. Speeds are world
// units per second. Read-only for the game.
class CarSpeedProperty {
public:
    // Cruising speed.
    float NormalMaxForwardSpeed() const { return normalMaxForwardSpeed_; }
    // Rate (units/s²) of the start ramp and of the return to cruising speed.
    float NormalForwardAcceleration() const { return normalForwardAcceleration_; }
    // Speed aimed at while the car is behind the chase point.
    float ChasePositionMaxForwardSpeed() const { return chasePositionMaxForwardSpeed_; }
    // Rate (units/s²) towards ChasePositionMaxForwardSpeed.
    float ChasePositionForwardAcceleration() const { return chasePositionForwardAcceleration_; }
    // The car is never allowed further behind the chase point than this.
    float MAXBehindChasePositionDistance() const { return maxBehindChasePositionDistance_; }
    // Seconds from the finish line to standstill.
    float AfterFinishLineStopDuration() const { return afterFinishLineStopDuration_; }
    // Boost speed above the cruising speed.
    float AccelerationAreaMaxForwardSpeedIncrease() const {
        return accelerationAreaMaxForwardSpeedIncrease_;
    }
    // Per-second blend factor towards the boost speed (the weight per frame is capped at 1).
    float AccelerationAreaForwardAcceleration() const {
        return accelerationAreaForwardAcceleration_;
    }
    // Boost duration in seconds before upgrades.
    float AccelerationAreaEffectDuration() const { return accelerationAreaEffectDuration_; }
    // Longest boost in seconds, upgrades included.
    float AccelerationAreaEffectDurationUpLimit() const {
        return accelerationAreaEffectDurationUpLimit_;
    }
    // How many levels below a level's requirement can shorten the boost.
    std::int32_t AccelerationMaxDecreaseLevel() const { return accelerationMaxDecreaseLevel_; }
    // Seconds added per Boost level above the level's requirement.
    float AccelerationLevelCompareIncreaseFactor() const {
        return accelerationLevelCompareIncreaseFactor_;
    }
    // Seconds added per Boost upgrade bought for the current level.
    float AccelerationBoostLevelUpIncreaseFactor() const {
        return accelerationBoostLevelUpIncreaseFactor_;
    }
    // Target X change for a drag across the whole control panel.
    float SideMoveDistance() const { return sideMoveDistance_; }
    // Time constant of the sideways approach, seconds.
    float ReachSidePositionMaxDuration() const { return reachSidePositionMaxDuration_; }
    // Width of the slow-down zone around the sideways target.
    float SideSpeedStartDecelerateDistance() const { return sideSpeedStartDecelerateDistance_; }

    static constexpr auto Fields() {
        using S = CarSpeedProperty;
        return std::make_tuple(
            engine::Field("normalMaxForwardSpeed", &S::normalMaxForwardSpeed_),
            engine::Field("normalForwardAcceleration", &S::normalForwardAcceleration_),
            engine::Field("chasePositionMaxForwardSpeed", &S::chasePositionMaxForwardSpeed_),
            engine::Field("chasePositionForwardAcceleration",
                          &S::chasePositionForwardAcceleration_),
            engine::Field("maxBehindChasePositionDistance", &S::maxBehindChasePositionDistance_),
            engine::Field("afterFinishLineStopDuration", &S::afterFinishLineStopDuration_),
            engine::Field("accelerationAreaMaxForwardSpeedIncrease",
                          &S::accelerationAreaMaxForwardSpeedIncrease_),
            engine::Field("accelerationAreaForwardAcceleration",
                          &S::accelerationAreaForwardAcceleration_),
            engine::Field("accelerationAreaEffectDuration", &S::accelerationAreaEffectDuration_),
            engine::Field("accelerationAreaEffectDurationUpLimit",
                          &S::accelerationAreaEffectDurationUpLimit_),
            engine::Field("accelerationMaxDecreaseLevel", &S::accelerationMaxDecreaseLevel_),
            engine::Field("accelerationLevelCompareIncreaseFactor",
                          &S::accelerationLevelCompareIncreaseFactor_),
            engine::Field("accelerationBoostLevelUpIncreaseFactor",
                          &S::accelerationBoostLevelUpIncreaseFactor_),
            engine::Field("sideMoveDistance", &S::sideMoveDistance_),
            engine::Field("reachSidePositionMaxDuration", &S::reachSidePositionMaxDuration_),
            engine::Field("sideSpeedStartDecelerateDistance",
                          &S::sideSpeedStartDecelerateDistance_));
    }

private:
    float normalMaxForwardSpeed_ = 10.0f;
    float normalForwardAcceleration_ = 10.0f;
    float chasePositionMaxForwardSpeed_ = 20.0f;
    float chasePositionForwardAcceleration_ = 20.0f;
    float maxBehindChasePositionDistance_ = 10.0f;
    float afterFinishLineStopDuration_ = 2.0f;
    float accelerationAreaMaxForwardSpeedIncrease_ = 10.0f;
    float accelerationAreaForwardAcceleration_ = 200.0f;
    float accelerationAreaEffectDuration_ = 2.0f;
    float accelerationAreaEffectDurationUpLimit_ = 3.0f;
    std::int32_t accelerationMaxDecreaseLevel_ = 2;
    float accelerationLevelCompareIncreaseFactor_ = 0.2f;
    float accelerationBoostLevelUpIncreaseFactor_ = 0.2f;
    float sideMoveDistance_ = 100.0f;
    float reachSidePositionMaxDuration_ = 0.2f;
    float sideSpeedStartDecelerateDistance_ = 5.0f;
};

}  // namespace game
