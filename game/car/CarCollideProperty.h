#pragma once

#include <tuple>

#include "engine/assets/Record.h"

namespace game {

// What a collision does to the player car. The static-obstacle values serve car collisions
// too. Read-only for the game.
class CarCollideProperty {
public:
    // A collision never leaves the forward speed below this (units/s).
    float AfterCollideMinForwardSpeed() const { return afterCollideMinForwardSpeed_; }
    // Seconds the steering is frozen after a collision.
    float AfterCollidePauseInputDuration() const { return afterCollidePauseInputDuration_; }
    // Body tilt in degrees right after a collision.
    float AfterCollideBodyRotateAngle() const { return afterCollideBodyRotateAngle_; }
    // Seconds for the tilt to return to 0.
    float CollideBodyRotateResetDuration() const { return collideBodyRotateResetDuration_; }
    // Share of the forward speed lost per collision (0.5 = half).
    float StaticObstacleCollideForwardSpeedDecreasePercent() const {
        return staticObstacleCollideForwardSpeedDecreasePercent_;
    }
    // Sideways push in world units.
    float StaticObstacleCollideSideDeviateDistance() const {
        return staticObstacleCollideSideDeviateDistance_;
    }
    // Seconds a running boost is suspended after a collision.
    float CollideDisableSpeedUpTime() const { return collideDisableSpeedUpTime_; }

    static constexpr auto Fields() {
        using S = CarCollideProperty;
        return std::make_tuple(
            engine::Field("afterCollideMinForwardSpeed", &S::afterCollideMinForwardSpeed_),
            engine::Field("afterCollidePauseInputDuration", &S::afterCollidePauseInputDuration_),
            engine::Field("afterCollideBodyRotateAngle", &S::afterCollideBodyRotateAngle_),
            engine::Field("collideBodyRotateResetDuration", &S::collideBodyRotateResetDuration_),
            engine::Field("staticObstacleCollideForwardSpeedDecreasePercent",
                          &S::staticObstacleCollideForwardSpeedDecreasePercent_),
            engine::Field("staticObstacleCollideSideDeviateDistance",
                          &S::staticObstacleCollideSideDeviateDistance_),
            engine::Field("collideDisableSpeedUpTime", &S::collideDisableSpeedUpTime_));
    }

private:
    float afterCollideMinForwardSpeed_ = 10.0f;
    float afterCollidePauseInputDuration_ = 0.2f;
    float afterCollideBodyRotateAngle_ = 20.0f;
    float collideBodyRotateResetDuration_ = 0.5f;
    float staticObstacleCollideForwardSpeedDecreasePercent_ = 0.5f;
    float staticObstacleCollideSideDeviateDistance_ = 7.0f;
    float collideDisableSpeedUpTime_ = 0.5f;
};

}  // namespace game
