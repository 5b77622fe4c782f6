#pragma once

#include <tuple>

#include "engine/assets/Record.h"
#include "game/car/CarSteerProperty.h"
#include "game/car/traffic/NpcCarSetting.h"

namespace game {

// A racing opponent's forward and sideways speeds. Speeds are world units per second.
// Read-only for the game.
class RacingNpcCarSpeedParameter {
public:
    // Target speed of the start phase, units per second.
    float StartLeadingForwardSpeed() const { return startLeadingForwardSpeed_; }
    // Seconds the start phase lasts.
    float StartKeepLeadingDuration() const { return startKeepLeadingDuration_; }
    // Cruising speed, units per second.
    float NormalForwardSpeed() const { return normalForwardSpeed_; }
    // Rate (units/s²) towards the target speed in the start and normal phases.
    float ForwardAccelerateSpeed() const { return forwardAccelerateSpeed_; }
    // Rate (units/s²) of the stop once the player has finished.
    float ForwardDecelerationWhenPlayerReachFinishLine() const {
        return forwardDecelerationWhenPlayerReachFinishLine_;
    }
    // Time constant of the sideways approach, seconds.
    float ReachSidePositionMaxDuration() const { return reachSidePositionMaxDuration_; }
    // Width of the slow-down zone around the sideways target, world units.
    float SideSpeedStartDecelerateDistance() const { return sideSpeedStartDecelerateDistance_; }

    static constexpr auto Fields() {
        using S = RacingNpcCarSpeedParameter;
        return std::make_tuple(
            engine::Field("startLeadingForwardSpeed", &S::startLeadingForwardSpeed_),
            engine::Field("startKeepLeadingDuration", &S::startKeepLeadingDuration_),
            engine::Field("normalForwardSpeed", &S::normalForwardSpeed_),
            engine::Field("forwardAccelerateSpeed", &S::forwardAccelerateSpeed_),
            engine::Field("forwardDecelerationWhenPlayerReachFinishLine",
                          &S::forwardDecelerationWhenPlayerReachFinishLine_),
            engine::Field("reachSidePositionMaxDuration", &S::reachSidePositionMaxDuration_),
            engine::Field("sideSpeedStartDecelerateDistance",
                          &S::sideSpeedStartDecelerateDistance_));
    }

private:
    float startLeadingForwardSpeed_ = 50.0f;
    float startKeepLeadingDuration_ = 5.0f;
    float normalForwardSpeed_ = 50.0f;
    float forwardAccelerateSpeed_ = 50.0f;
    float forwardDecelerationWhenPlayerReachFinishLine_ = 50.0f;
    float reachSidePositionMaxDuration_ = 0.2f;
    float sideSpeedStartDecelerateDistance_ = 5.0f;
};

// How a racing opponent picks lanes. Read-only for the game.
class RacingNpcCarPathFindParameter {
public:
    // Length of the forward scan in each lane, world units.
    float RaycastLength() const { return raycastLength_; }
    // A lane counts as blocked when a static obstacle is this close ahead in it, world units.
    float StartAvoidCollideDistance() const { return startAvoidCollideDistance_; }
    // Shortest and longest time between random lane changes, seconds.
    float MINSwitchLaneInterval() const { return minSwitchLaneInterval_; }
    float MAXSwitchLaneInterval() const { return maxSwitchLaneInterval_; }

    static constexpr auto Fields() {
        using S = RacingNpcCarPathFindParameter;
        return std::make_tuple(
            engine::Field("raycastLength", &S::raycastLength_),
            engine::Field("startAvoidCollideDistance", &S::startAvoidCollideDistance_),
            engine::Field("minSwitchLaneInterval", &S::minSwitchLaneInterval_),
            engine::Field("maxSwitchLaneInterval", &S::maxSwitchLaneInterval_));
    }

private:
    float raycastLength_ = 100.0f;
    float startAvoidCollideDistance_ = 30.0f;
    float minSwitchLaneInterval_ = 2.0f;
    float maxSwitchLaneInterval_ = 5.0f;
};

// A racing opponent's tuning, referenced by its template. A part the asset leaves out keeps
// its record's defaults. Read-only for the game.
class RacingNpcCarSetting {
public:
    const RacingNpcCarSpeedParameter& SpeedParameter() const { return speedParameter_; }
    const RacingNpcCarPathFindParameter& PathFindParameter() const { return pathFindParameter_; }
    const CarSteerProperty& SteerProperty() const { return steerProperty_; }
    const NpcCarCollideParameter& CollideParameter() const { return collideParameter_; }
    // Seconds the steering is frozen after a ram.
    float CollideStopControlDuration() const { return collideStopControlDuration_; }
    // Factor (0 to 1) applied to the forward speed on a ram.
    float CollideForwardSpeedDecreasePercent() const { return collideForwardSpeedDecreasePercent_; }

    static constexpr auto Fields() {
        using S = RacingNpcCarSetting;
        return std::make_tuple(
            engine::Field("speedParameter", &S::speedParameter_),
            engine::Field("pathFindParameter", &S::pathFindParameter_),
            engine::Field("steerProperty", &S::steerProperty_),
            engine::Field("collideParameter", &S::collideParameter_),
            engine::Field("collideStopControlDuration", &S::collideStopControlDuration_),
            engine::Field("collideForwardSpeedDecreasePercent",
                          &S::collideForwardSpeedDecreasePercent_));
    }

private:
    RacingNpcCarSpeedParameter speedParameter_;
    RacingNpcCarPathFindParameter pathFindParameter_;
    CarSteerProperty steerProperty_;
    NpcCarCollideParameter collideParameter_;
    float collideStopControlDuration_ = 1.0f;
    float collideForwardSpeedDecreasePercent_ = 0.5f;
};

}  // namespace game
