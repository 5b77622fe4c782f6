/*
 * Derives the body's yaw from how far the root actually moved sideways since the last update, not
 * from the control input. The measured side speed gives a target angle, and the current angle
 * turns towards it at a rate chosen by a curve.
 */
#include "game/car/CarSteerAngleControl.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/scene/Transform.h"
#include "game/car/CarSteerProperty.h"

namespace game {

void CarSteerAngleControl::OnComponentAttach() {
    SpecificEntityComponentBase<CarBaseEntity>::OnComponentAttach();
    // Starting from the current X keeps the first update from taking the car's position for a
    // sideways jump.
    lastPositionX_ = OwnerTransform()->Position().x;
}

void CarSteerAngleControl::OnEntityUpdate(float elapseSeconds, float realElapseSeconds) {
    using engine::Mathf;
    // Avoids dividing by zero. lastPositionX_ is left alone, so movement during a skipped frame
    // counts in the next one.
    if (Mathf::Approximately(elapseSeconds, 0.0f)) {
        return;
    }
    const float positionX = OwnerTransform()->Position().x;
    const float sideSpeed = (positionX - lastPositionX_) / elapseSeconds;
    lastPositionX_ = positionX;

    const CarBaseEntity& car = *OwnerEntityType();
    const CarSteerProperty& steer = car.SteerProperty();
    const float targetAngle =
        Mathf::Clamp(sideSpeed / steer.MAXSteerAngleCorrespondSideSpeed(), -1.0f, 1.0f) *
        steer.MAXSteerAngle();
    // Scaled by the full swing from one limit to the other: with a maximum of 30, going from -30
    // to 30 gives 60 / 60 = 1.
    const float gap =
        Mathf::Clamp01(std::fabs(targetAngle - steerAngle_) / (2.0f * steer.MAXSteerAngle()));
    const float changeSpeed =
        Mathf::Lerp(steer.MINSteerAngleChangeSpeed(), steer.MAXSteerAngleChangeSpeed(),
                    steer.SteerAngleChangeSpeedCurve().Evaluate(gap));
    steerAngle_ = Mathf::MoveTowards(steerAngle_, targetAngle, changeSpeed * elapseSeconds);

    // A template without a body still tracks the yaw, which other components read.
    if (engine::Transform* body = car.BodyRoot()) {
        body->SetLocalRotation(engine::Quat::AngleAxis(steerAngle_, engine::Vec3::Up()));
    }
}

void CarSteerAngleControl::Clear() {
    lastPositionX_ = 0.0f;
    steerAngle_ = 0.0f;
}

}  // namespace game
