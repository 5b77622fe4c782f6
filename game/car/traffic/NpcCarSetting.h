#pragma once

#include <string>
#include <tuple>
#include <vector>

#include "engine/assets/Record.h"
#include "engine/math/AnimationCurve.h"
#include "game/car/CarSteerProperty.h"

namespace game {

// A traffic car's sideways movement. Read-only for the game.
class NpcCarSpeedProperty {
public:
    // Time constant of the sideways approach, seconds.
    float ReachSidePositionMaxDuration() const { return reachSidePositionMaxDuration_; }
    // Width of the slow-down zone around the sideways target, world units.
    float SideSpeedStartDecelerateDistance() const { return sideSpeedStartDecelerateDistance_; }

    static constexpr auto Fields() {
        using S = NpcCarSpeedProperty;
        return std::make_tuple(
            engine::Field("reachSidePositionMaxDuration", &S::reachSidePositionMaxDuration_),
            engine::Field("sideSpeedStartDecelerateDistance",
                          &S::sideSpeedStartDecelerateDistance_));
    }

private:
    float reachSidePositionMaxDuration_ = 0.2f;
    float sideSpeedStartDecelerateDistance_ = 5.0f;
};

// How the player's ram shoves and swings a traffic car or a racing opponent. Angles in
// degrees. Read-only for the game.
class NpcCarCollideParameter {
public:
    // Lifetime of one push, seconds; the car cannot be pushed again meanwhile.
    float MINCollideInterval() const { return minCollideInterval_; }
    // Sideways shove per ram, world units.
    float SideDeviateDistance() const { return sideDeviateDistance_; }
    // Time base of the body swing curves, seconds.
    float RotateChangeDuration() const { return rotateChangeDuration_; }
    // Peak body tilt, degrees.
    float MAXCollideRotateAngle() const { return maxCollideRotateAngle_; }
    // Normalised swing time (0..1) to the tilt factor (a share of the peak tilt).
    const engine::AnimationCurve& CollideAngleChangeCurve() const {
        return collideAngleChangeCurve_;
    }
    // Body yaw at the reference ram angle, degrees.
    float CollideMaxSteerAngle() const { return collideMaxSteerAngle_; }
    // The reference ram angle, degrees between the ram's direction and the road axis.
    float MAXSteerAngleCorrespondCollideAngle() const {
        return maxSteerAngleCorrespondCollideAngle_;
    }
    // Normalised swing time (0..1) to the yaw factor (a share of the ram's yaw).
    const engine::AnimationCurve& CollideSteerAngleChangeCurve() const {
        return collideSteerAngleChangeCurve_;
    }

    static constexpr auto Fields() {
        using S = NpcCarCollideParameter;
        return std::make_tuple(
            engine::Field("minCollideInterval", &S::minCollideInterval_),
            engine::Field("sideDeviateDistance", &S::sideDeviateDistance_),
            engine::Field("rotateChangeDuration", &S::rotateChangeDuration_),
            engine::Field("maxCollideRotateAngle", &S::maxCollideRotateAngle_),
            engine::Field("collideAngleChangeCurve", &S::collideAngleChangeCurve_),
            engine::Field("collideMaxSteerAngle", &S::collideMaxSteerAngle_),
            engine::Field("maxSteerAngleCorrespondCollideAngle",
                          &S::maxSteerAngleCorrespondCollideAngle_),
            engine::Field("collideSteerAngleChangeCurve", &S::collideSteerAngleChangeCurve_));
    }

private:
    float minCollideInterval_ = 1.0f;
    float sideDeviateDistance_ = 2.0f;
    float rotateChangeDuration_ = 2.0f;
    float maxCollideRotateAngle_ = 30.0f;
    // Both swing curves are flat at zero: the body does not turn unless the asset shapes them.
    engine::AnimationCurve collideAngleChangeCurve_ =
        engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 0.0f);
    float collideMaxSteerAngle_ = 45.0f;
    float maxSteerAngleCorrespondCollideAngle_ = 45.0f;
    engine::AnimationCurve collideSteerAngleChangeCurve_ =
        engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 0.0f);
};

// A traffic car's tuning, referenced by its template. A part the asset leaves out keeps its
// record's defaults. Read-only for the game.
class NpcCarSetting {
public:
    // The car starts driving once it is at most this far ahead of the player, world units.
    float DistanceToPlayerToStartMove() const { return distanceToPlayerToStartMove_; }
    // Length of the forward probe for a traffic car ahead, world units.
    float KeepDistanceToFrontCar() const { return keepDistanceToFrontCar_; }
    const NpcCarSpeedProperty& SpeedProperty() const { return speedProperty_; }
    const CarSteerProperty& SteerProperty() const { return steerProperty_; }
    const NpcCarCollideParameter& CollideParameter() const { return collideParameter_; }
    // Animator states for a wreck, one picked at random.
    const std::vector<std::string>& CrashAnimationStateNames() const {
        return crashAnimationStateNames_;
    }

    static constexpr auto Fields() {
        using S = NpcCarSetting;
        return std::make_tuple(
            engine::Field("distanceToPlayerToStartMove", &S::distanceToPlayerToStartMove_),
            engine::Field("keepDistanceToFrontCar", &S::keepDistanceToFrontCar_),
            engine::Field("speedProperty", &S::speedProperty_),
            engine::Field("steerProperty", &S::steerProperty_),
            engine::Field("collideParameter", &S::collideParameter_),
            engine::Field("crashAnimationStateNames", &S::crashAnimationStateNames_));
    }

private:
    float distanceToPlayerToStartMove_ = 30.0f;
    float keepDistanceToFrontCar_ = 2.0f;
    NpcCarSpeedProperty speedProperty_;
    CarSteerProperty steerProperty_;
    NpcCarCollideParameter collideParameter_;
    std::vector<std::string> crashAnimationStateNames_ = {"Crash01"};
};

}  // namespace game
