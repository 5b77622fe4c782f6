#pragma once

#include <string>
#include <tuple>
#include <vector>

#include "engine/assets/Record.h"
#include "engine/math/AnimationCurve.h"
#include "game/car/CarSteerProperty.h"

namespace game {

// An enemy car's forward speed law. The lead is the enemy's Z minus the player's Z. Speeds are
// world units per second. Read-only for the game.
class EnemyCarSpeedProperty {
public:
    // Speed of the start stage.
    float StartForwardSpeed() const { return startForwardSpeed_; }
    // A lead beyond which the start stage keeps pace with the player instead.
    float StartStageMaxAheadDistanceToPlayer() const { return startStageMaxAheadDistanceToPlayer_; }
    // Seconds the start stage lasts.
    float StartSpeedKeepDuration() const { return startSpeedKeepDuration_; }
    // Lowest normal speed, also where the catch-up surge ends.
    float MINForwardSpeed() const { return minForwardSpeed_; }
    // Highest normal speed.
    float MAXForwardSpeed() const { return maxForwardSpeed_; }
    // Lead at which the normal speed reaches MAXForwardSpeed.
    float MAXForwardSpeedDistanceToPlayerReference() const {
        return maxForwardSpeedDistanceToPlayerReference_;
    }
    // Normalised lead to the blend between the lowest and the highest speed.
    const engine::AnimationCurve& DistanceToForwardSpeedCurve() const {
        return distanceToForwardSpeedCurve_;
    }
    // A lead at or below which the enemy surges away.
    float ToPlayerDistanceStartCatchUp() const { return toPlayerDistanceStartCatchUp_; }
    // Speed at the start of the surge.
    float CatchUpPlayerForwardSpeed() const { return catchUpPlayerForwardSpeed_; }
    // Seconds over which the surge falls back to MINForwardSpeed.
    float CatchUpForwardSpeedBackToMinForwardSpeedDuration() const {
        return catchUpForwardSpeedBackToMinForwardSpeedDuration_;
    }
    // Time constant of the sideways approach, seconds.
    float ReachSidePositionMaxDuration() const { return reachSidePositionMaxDuration_; }
    // Width of the slow-down zone around the sideways target.
    float SideSpeedStartDecelerateDistance() const { return sideSpeedStartDecelerateDistance_; }

    static constexpr auto Fields() {
        using S = EnemyCarSpeedProperty;
        return std::make_tuple(
            engine::Field("startForwardSpeed", &S::startForwardSpeed_),
            engine::Field("startStageMaxAheadDistanceToPlayer",
                          &S::startStageMaxAheadDistanceToPlayer_),
            engine::Field("startSpeedKeepDuration", &S::startSpeedKeepDuration_),
            engine::Field("minForwardSpeed", &S::minForwardSpeed_),
            engine::Field("maxForwardSpeed", &S::maxForwardSpeed_),
            engine::Field("maxForwardSpeedDistanceToPlayerReference",
                          &S::maxForwardSpeedDistanceToPlayerReference_),
            engine::Field("distanceToForwardSpeedCurve", &S::distanceToForwardSpeedCurve_),
            engine::Field("toPlayerDistanceStartCatchUp", &S::toPlayerDistanceStartCatchUp_),
            engine::Field("catchUpPlayerForwardSpeed", &S::catchUpPlayerForwardSpeed_),
            engine::Field("catchUpForwardSpeedBackToMinForwardSpeedDuration",
                          &S::catchUpForwardSpeedBackToMinForwardSpeedDuration_),
            engine::Field("reachSidePositionMaxDuration", &S::reachSidePositionMaxDuration_),
            engine::Field("sideSpeedStartDecelerateDistance",
                          &S::sideSpeedStartDecelerateDistance_));
    }

private:
    float startForwardSpeed_ = 50.0f;
    float startStageMaxAheadDistanceToPlayer_ = 50.0f;
    float startSpeedKeepDuration_ = 1.0f;
    float minForwardSpeed_ = 40.0f;
    float maxForwardSpeed_ = 50.0f;
    float maxForwardSpeedDistanceToPlayerReference_ = 30.0f;
    engine::AnimationCurve distanceToForwardSpeedCurve_ =
        engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    float toPlayerDistanceStartCatchUp_ = 0.2f;
    float catchUpPlayerForwardSpeed_ = 50.0f;
    float catchUpForwardSpeedBackToMinForwardSpeedDuration_ = 1.0f;
    float reachSidePositionMaxDuration_ = 0.2f;
    float sideSpeedStartDecelerateDistance_ = 5.0f;
};

// How an enemy car picks lanes: dodging obstacles, weaving, and its moods towards traffic.
// Read-only for the game.
class EnemyCarPathFindProperty {
public:
    // Seconds after a lane choice before another lane may be chosen.
    float SwitchLaneMinInterval() const { return switchLaneMinInterval_; }
    // A lane counts as blocked when something is this close ahead in it.
    float AvoidCollideDistance() const { return avoidCollideDistance_; }
    // Shortest and longest time spent avoiding traffic, seconds.
    float AvoidCollideCarMinDuration() const { return avoidCollideCarMinDuration_; }
    float AvoidCollideCarMaxDuration() const { return avoidCollideCarMaxDuration_; }
    // Shortest and longest time after a lane choice before a random weave is due, seconds.
    float ForceChangeLaneMinInterval() const { return forceChangeLaneMinInterval_; }
    float ForceChangeLaneMaxInterval() const { return forceChangeLaneMaxInterval_; }
    // Length of the forward scan in each lane.
    float LaneContentDetectRayLength() const { return laneContentDetectRayLength_; }

    static constexpr auto Fields() {
        using S = EnemyCarPathFindProperty;
        return std::make_tuple(
            engine::Field("switchLaneMinInterval", &S::switchLaneMinInterval_),
            engine::Field("avoidCollideDistance", &S::avoidCollideDistance_),
            engine::Field("avoidCollideCarMinDuration", &S::avoidCollideCarMinDuration_),
            engine::Field("avoidCollideCarMaxDuration", &S::avoidCollideCarMaxDuration_),
            engine::Field("forceChangeLaneMinInterval", &S::forceChangeLaneMinInterval_),
            engine::Field("forceChangeLaneMaxInterval", &S::forceChangeLaneMaxInterval_),
            engine::Field("laneContentDetectRayLength", &S::laneContentDetectRayLength_));
    }

private:
    float switchLaneMinInterval_ = 1.0f;
    float avoidCollideDistance_ = 5.0f;
    float avoidCollideCarMinDuration_ = 3.0f;
    float avoidCollideCarMaxDuration_ = 8.0f;
    float forceChangeLaneMinInterval_ = 1.0f;
    float forceChangeLaneMaxInterval_ = 3.0f;
    float laneContentDetectRayLength_ = 10.0f;
};

// What a ram by the player does to a living enemy car over the effect's time: a burst of
// speed, a body swing and a sideways knock. Angles in degrees. Read-only for the game.
class EnemyCarCollideByPlayerProperty {
public:
    // Seconds the effect lasts.
    float EffectDuration() const { return effectDuration_; }
    // Peak forward speed during the effect.
    float ChaseMaxForwardSpeed() const { return chaseMaxForwardSpeed_; }
    // Normalised effect time to the blend from the lowest normal speed (0) to the peak (1).
    const engine::AnimationCurve& ChaseForwardSpeedCurve() const { return chaseForwardSpeedCurve_; }
    // Peak body tilt.
    float MAXTurnOverAngle() const { return maxTurnOverAngle_; }
    // Normalised effect time to the tilt factor.
    const engine::AnimationCurve& TurnOverAngleCurve() const { return turnOverAngleCurve_; }
    // Largest yaw a ram causes.
    float MAXSteerAngle() const { return maxSteerAngle_; }
    // Ram angle (from forward) at which the yaw reaches MAXSteerAngle.
    float MAXSteerAngleCorrespondCollideAngle() const {
        return maxSteerAngleCorrespondCollideAngle_;
    }
    // Yaw build-up over the first phase.
    const engine::AnimationCurve& ToMaxSteerAngleChangeCurve() const {
        return toMaxSteerAngleChangeCurve_;
    }
    // Share of the effect spent building the yaw up.
    float ToMaxSteerAngleDurationPercent() const { return toMaxSteerAngleDurationPercent_; }
    // Yaw factor over the second phase, back to straight.
    const engine::AnimationCurve& ResetToForwardSteerAngleChangeCurve() const {
        return resetToForwardSteerAngleChangeCurve_;
    }
    // Largest sideways knock.
    float SideDeviateMaxDistance() const { return sideDeviateMaxDistance_; }
    // Ram angle at which the knock reaches SideDeviateMaxDistance.
    float MAXSideDeviateDistanceCorrespondCollideAngle() const {
        return maxSideDeviateDistanceCorrespondCollideAngle_;
    }

    static constexpr auto Fields() {
        using S = EnemyCarCollideByPlayerProperty;
        return std::make_tuple(
            engine::Field("effectDuration", &S::effectDuration_),
            engine::Field("chaseMaxForwardSpeed", &S::chaseMaxForwardSpeed_),
            engine::Field("chaseForwardSpeedCurve", &S::chaseForwardSpeedCurve_),
            engine::Field("maxTurnOverAngle", &S::maxTurnOverAngle_),
            engine::Field("turnOverAngleCurve", &S::turnOverAngleCurve_),
            engine::Field("maxSteerAngle", &S::maxSteerAngle_),
            engine::Field("maxSteerAngleCorrespondCollideAngle",
                          &S::maxSteerAngleCorrespondCollideAngle_),
            engine::Field("toMaxSteerAngleChangeCurve", &S::toMaxSteerAngleChangeCurve_),
            engine::Field("toMaxSteerAngleDurationPercent", &S::toMaxSteerAngleDurationPercent_),
            engine::Field("resetToForwardSteerAngleChangeCurve",
                          &S::resetToForwardSteerAngleChangeCurve_),
            engine::Field("sideDeviateMaxDistance", &S::sideDeviateMaxDistance_),
            engine::Field("maxSideDeviateDistanceCorrespondCollideAngle",
                          &S::maxSideDeviateDistanceCorrespondCollideAngle_));
    }

private:
    float effectDuration_ = 1.0f;
    float chaseMaxForwardSpeed_ = 70.0f;
    engine::AnimationCurve chaseForwardSpeedCurve_ =
        engine::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.0f);
    float maxTurnOverAngle_ = 30.0f;
    // Flat at zero: no tilt unless the asset shapes one.
    engine::AnimationCurve turnOverAngleCurve_ =
        engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 0.0f);
    float maxSteerAngle_ = 60.0f;
    float maxSteerAngleCorrespondCollideAngle_ = 45.0f;
    engine::AnimationCurve toMaxSteerAngleChangeCurve_ =
        engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    float toMaxSteerAngleDurationPercent_ = 0.3f;
    engine::AnimationCurve resetToForwardSteerAngleChangeCurve_ =
        engine::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.0f);
    float sideDeviateMaxDistance_ = 10.0f;
    float maxSideDeviateDistanceCorrespondCollideAngle_ = 45.0f;
};

// How an enemy car whose health ran out comes to a halt. Read-only for the game.
class EnemyCarCrashParameter {
public:
    // Forward speed at the moment of the crash.
    float ForwardSpeed() const { return forwardSpeed_; }
    // Seconds from ForwardSpeed to standstill.
    float DecelerateToStopDuration() const { return decelerateToStopDuration_; }
    // Animator states, one picked at random per crash.
    const std::vector<std::string>& AnimationStateNames() const { return animationStateNames_; }

    static constexpr auto Fields() {
        using S = EnemyCarCrashParameter;
        return std::make_tuple(
            engine::Field("forwardSpeed", &S::forwardSpeed_),
            engine::Field("decelerateToStopDuration", &S::decelerateToStopDuration_),
            engine::Field("animationStateNames", &S::animationStateNames_));
    }

private:
    float forwardSpeed_ = 50.0f;
    float decelerateToStopDuration_ = 0.5f;
    std::vector<std::string> animationStateNames_ = {"CrashAnimation01", "CrashAnimation02",
                                                     "CrashAnimation03"};
};

// An enemy car's tuning, referenced by its template. A part the asset leaves out keeps its
// record's defaults. Read-only for the game.
class EnemyCarSetting {
public:
    const EnemyCarSpeedProperty& SpeedProperty() const { return speedProperty_; }
    const EnemyCarPathFindProperty& PathFindProperty() const { return pathFindProperty_; }
    const CarSteerProperty& SteerProperty() const { return steerProperty_; }
    const EnemyCarCollideByPlayerProperty& CollideByPlayerProperty() const {
        return collideByPlayerProperty_;
    }
    const EnemyCarCrashParameter& CrashParameter() const { return crashParameter_; }

    static constexpr auto Fields() {
        using S = EnemyCarSetting;
        return std::make_tuple(
            engine::Field("speedProperty", &S::speedProperty_),
            engine::Field("pathFindProperty", &S::pathFindProperty_),
            engine::Field("steerProperty", &S::steerProperty_),
            engine::Field("collideByPlayerProperty", &S::collideByPlayerProperty_),
            engine::Field("crashParameter", &S::crashParameter_));
    }

private:
    EnemyCarSpeedProperty speedProperty_;
    EnemyCarPathFindProperty pathFindProperty_;
    CarSteerProperty steerProperty_;
    EnemyCarCollideByPlayerProperty collideByPlayerProperty_;
    EnemyCarCrashParameter crashParameter_;
};

}  // namespace game
