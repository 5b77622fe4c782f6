#pragma once

#include <tuple>

#include "engine/assets/Record.h"
#include "engine/math/AnimationCurve.h"

namespace game {

// Where the level camera sits relative to the player car and how it reacts to boosts and
// enemy crashes. Distances in world units, angles in degrees. Read-only for the game.
class CameraNormalFollowProperty {
public:
    // Camera Z relative to what it follows.
    float FollowOffsetZ() const { return followOffsetZ_; }
    // Camera height above the player car.
    float FollowOffsetY() const { return followOffsetY_; }
    // Pitch in degrees, about the world X axis.
    float LookAtAngle() const { return lookAtAngle_; }
    // Vertical field of view in degrees.
    float CameraFov() const { return cameraFov_; }
    // Per-second blend rate of the sideways offset and the yaw.
    float OffsetXSpeed() const { return offsetXSpeed_; }
    // Largest sideways offset from the road centre.
    float MAXDistanceToRoadCenter() const { return maxDistanceToRoadCenter_; }
    // The car's normalised lateral position (0..1) to a share of MAXDistanceToRoadCenter.
    const engine::AnimationCurve& XOffsetCurve() const { return xOffsetCurve_; }
    // Yaw in degrees at a normalised lateral position of 1.
    float MaxAngleYToRoadCenter() const { return maxAngleYToRoadCenter_; }
    // How far the player's chase point may lag behind the car.
    float SpeedUpCarMaxDistanceFromCurrentPosition() const {
        return speedUpCarMaxDistanceFromCurrentPosition_;
    }
    // Seconds of boost before the boost offsets start.
    float SpeedUpChangeDelayTime() const { return speedUpChangeDelayTime_; }
    // Per-second blend rate of the boost offsets during the race.
    float InRaceSpeedUpChangeSpeed() const { return inRaceSpeedUpChangeSpeed_; }
    // Per-second blend rate back to no offset after the finish line.
    float AfterFinishLineSpeedUpChangeSpeed() const { return afterFinishLineSpeedUpChangeSpeed_; }
    // Boost: forward shift.
    float SpeedUpMaxZOffset() const { return speedUpMaxZOffset_; }
    // Boost: pitch reduction in degrees.
    float SpeedUpRotateMaxAngel() const { return speedUpRotateMaxAngel_; }
    // Boost: drop.
    float SpeedUpMaxYOffset() const { return speedUpMaxYOffset_; }
    // Rate at which the chase point speeds up towards a car ahead of it.
    float ChaseBestPositionAcceleration() const { return chaseBestPositionAcceleration_; }
    // Most the chase point runs faster than cruising speed.
    float ChaseBestPositionMaxSpeedIncrement() const { return chaseBestPositionMaxSpeedIncrement_; }
    // Crash camera: height offset.
    float EnemyCarCrashedOffsetY() const { return enemyCarCrashedOffsetY_; }
    // Crash camera: field of view offset.
    float EnemyCarCrashedOffsetFov() const { return enemyCarCrashedOffsetFov_; }
    // Crash camera: time scale offset.
    float EnemyCarCrashedOffsetTimeScale() const { return enemyCarCrashedOffsetTimeScale_; }
    // Crash camera: seconds of the slow-down.
    float EnemyCarCrashedDownTime() const { return enemyCarCrashedDownTime_; }
    // Crash camera: seconds spent slowed down.
    float EnemyCarCrashedDownDuration() const { return enemyCarCrashedDownDuration_; }
    // Crash camera: seconds of the return.
    float EnemyCarCrashedUpTime() const { return enemyCarCrashedUpTime_; }
    // Per-second blend rate with which a chase-point follow closes its starting offset.
    float EnemyCarCrashedBackSpeed() const { return enemyCarCrashedBackSpeed_; }
    // Crash camera: final distance behind the crashing enemy.
    float EnemyCarCrashedFollowEnemyDistance() const { return enemyCarCrashedFollowEnemyDistance_; }
    // Crash camera: per-second blend rate towards that distance.
    float EnemyCarCrashedFollowEnemyDistanceSpeed() const {
        return enemyCarCrashedFollowEnemyDistanceSpeed_;
    }

    static constexpr auto Fields() {
        using S = CameraNormalFollowProperty;
        return std::make_tuple(
            engine::Field("followOffsetZ", &S::followOffsetZ_),
            engine::Field("followOffsetY", &S::followOffsetY_),
            engine::Field("lookAtAngle", &S::lookAtAngle_),
            engine::Field("cameraFov", &S::cameraFov_),
            engine::Field("offsetXSpeed", &S::offsetXSpeed_),
            engine::Field("maxDistanceToRoadCenter", &S::maxDistanceToRoadCenter_),
            engine::Field("xOffsetCurve", &S::xOffsetCurve_),
            engine::Field("maxAngleYToRoadCenter", &S::maxAngleYToRoadCenter_),
            engine::Field("speedUpCarMaxDistanceFromCurrentPosition",
                          &S::speedUpCarMaxDistanceFromCurrentPosition_),
            engine::Field("speedUpChangeDelayTime", &S::speedUpChangeDelayTime_),
            engine::Field("inRaceSpeedUpChangeSpeed", &S::inRaceSpeedUpChangeSpeed_),
            engine::Field("afterFinishLineSpeedUpChangeSpeed",
                          &S::afterFinishLineSpeedUpChangeSpeed_),
            engine::Field("speedUpMaxZOffset", &S::speedUpMaxZOffset_),
            engine::Field("speedUpRotateMaxAngel", &S::speedUpRotateMaxAngel_),
            engine::Field("speedUpMaxYOffset", &S::speedUpMaxYOffset_),
            engine::Field("chaseBestPositionAcceleration", &S::chaseBestPositionAcceleration_),
            engine::Field("chaseBestPositionMaxSpeedIncrement",
                          &S::chaseBestPositionMaxSpeedIncrement_),
            engine::Field("enemyCarCrashedOffsetY", &S::enemyCarCrashedOffsetY_),
            engine::Field("enemyCarCrashedOffsetFov", &S::enemyCarCrashedOffsetFov_),
            engine::Field("enemyCarCrashedOffsetTimeScale", &S::enemyCarCrashedOffsetTimeScale_),
            engine::Field("enemyCarCrashedDownTime", &S::enemyCarCrashedDownTime_),
            engine::Field("enemyCarCrashedDownDuration", &S::enemyCarCrashedDownDuration_),
            engine::Field("enemyCarCrashedUpTime", &S::enemyCarCrashedUpTime_),
            engine::Field("enemyCarCrashedBackSpeed", &S::enemyCarCrashedBackSpeed_),
            engine::Field("enemyCarCrashedFollowEnemyDistance",
                          &S::enemyCarCrashedFollowEnemyDistance_),
            engine::Field("enemyCarCrashedFollowEnemyDistanceSpeed",
                          &S::enemyCarCrashedFollowEnemyDistanceSpeed_));
    }

private:
    float followOffsetZ_ = -10.0f;
    float followOffsetY_ = 10.0f;
    float lookAtAngle_ = 40.0f;
    float cameraFov_ = 75.0f;
    float offsetXSpeed_ = 0.5f;
    float maxDistanceToRoadCenter_ = 10.0f;
    engine::AnimationCurve xOffsetCurve_ = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    float maxAngleYToRoadCenter_ = 10.0f;
    float speedUpCarMaxDistanceFromCurrentPosition_ = 4.0f;
    float speedUpChangeDelayTime_ = 0.2f;
    float inRaceSpeedUpChangeSpeed_ = 2.0f;
    float afterFinishLineSpeedUpChangeSpeed_ = 1.0f;
    float speedUpMaxZOffset_ = 3.0f;
    float speedUpRotateMaxAngel_ = 10.0f;
    float speedUpMaxYOffset_ = 10.0f;
    float chaseBestPositionAcceleration_ = 2.0f;
    float chaseBestPositionMaxSpeedIncrement_ = 2.0f;
    float enemyCarCrashedOffsetY_ = 4.0f;
    float enemyCarCrashedOffsetFov_ = 4.0f;
    float enemyCarCrashedOffsetTimeScale_ = 0.6f;
    float enemyCarCrashedDownTime_ = 0.5f;
    float enemyCarCrashedDownDuration_ = 0.9f;
    float enemyCarCrashedUpTime_ = 0.5f;
    float enemyCarCrashedBackSpeed_ = 1.0f;
    float enemyCarCrashedFollowEnemyDistance_ = 1.0f;
    float enemyCarCrashedFollowEnemyDistanceSpeed_ = 1.0f;
};

}  // namespace game
