#pragma once

#include <tuple>

#include "engine/assets/Record.h"
#include "engine/math/AnimationCurve.h"

namespace game {

// How far and how quickly a car's visible body yaws while it moves sideways. Every car kind's
// settings carry one. Read-only for the game.
class CarSteerProperty {
public:
    // Largest yaw to either side, in degrees.
    float MAXSteerAngle() const { return maxSteerAngle_; }
    // Sideways speed (units per second) at which the target yaw reaches MAXSteerAngle.
    float MAXSteerAngleCorrespondSideSpeed() const { return maxSteerAngleCorrespondSideSpeed_; }
    // Yaw rate in degrees per second while the yaw is close to its target.
    float MINSteerAngleChangeSpeed() const { return minSteerAngleChangeSpeed_; }
    // Yaw rate in degrees per second while the yaw is far from its target.
    float MAXSteerAngleChangeSpeed() const { return maxSteerAngleChangeSpeed_; }
    // Normalised yaw gap (0..1) to the blend between the two rates.
    const engine::AnimationCurve& SteerAngleChangeSpeedCurve() const {
        return steerAngleChangeSpeedCurve_;
    }

    static constexpr auto Fields() {
        return std::make_tuple(
            engine::Field("maxSteerAngle", &CarSteerProperty::maxSteerAngle_),
            engine::Field("maxSteerAngleCorrespondSideSpeed",
                          &CarSteerProperty::maxSteerAngleCorrespondSideSpeed_),
            engine::Field("minSteerAngleChangeSpeed", &CarSteerProperty::minSteerAngleChangeSpeed_),
            engine::Field("maxSteerAngleChangeSpeed", &CarSteerProperty::maxSteerAngleChangeSpeed_),
            engine::Field("steerAngleChangeSpeedCurve",
                          &CarSteerProperty::steerAngleChangeSpeedCurve_));
    }

private:
    float maxSteerAngle_ = 45.0f;
    float maxSteerAngleCorrespondSideSpeed_ = 20.0f;
    float minSteerAngleChangeSpeed_ = 90.0f;
    float maxSteerAngleChangeSpeed_ = 90.0f;
    engine::AnimationCurve steerAngleChangeSpeedCurve_ = engine::AnimationCurve::Linear(0, 0, 1, 1);
};

}  // namespace game
