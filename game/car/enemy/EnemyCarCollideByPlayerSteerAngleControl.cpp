/*
 * Animates the body of a rammed car from two values fixed on attach: the tilt axis and the target
 * yaw, both derived from the ram direction. Each update turns the elapsed time into a 0..1 share
 * of the effect, evaluates the tilt and yaw curves at it, and writes one combined rotation to the
 * body. The yaw has two phases, split at ToMaxSteerAngleDurationPercent.
 */
#include "game/car/enemy/EnemyCarCollideByPlayerSteerAngleControl.h"

#include <cmath>

#include "engine/math/AnimationCurve.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/scene/Transform.h"

namespace game {

float EnemyCarCollideByPlayerSteerAngleControl::CollideAngle(const engine::Vector3& direction) {
    return engine::Vec3::Angle(direction, engine::Vector3(0.0f, 0.0f, 1.0f));
}

float EnemyCarCollideByPlayerSteerAngleControl::CollideSide(const engine::Vector3& direction) {
    return glm::dot(direction, engine::Vector3(-1.0f, 0.0f, 0.0f)) >= 0.0f ? 1.0f : -1.0f;
}

void EnemyCarCollideByPlayerSteerAngleControl::OnComponentAttach() {
    SpecificEntityComponentBase::OnComponentAttach();
    timer_ = 0.0f;
    // Across the ram, in the ground plane, so a tilt rolls the car away from the player. A ram
    // with no horizontal part tilts about world right.
    const engine::Vector3 across =
        glm::cross(engine::Vector3(0.0f, 1.0f, 0.0f),
                   engine::Vector3(collideDirection_.x, 0.0f, collideDirection_.z));
    // The length test keeps normalize from dividing by zero. A ram along +Z gives world right, (1,
    // 0, 0).
    turnOverAxis_ = glm::dot(across, across) > 0.0f ? glm::normalize(across)
                                                    : engine::Vector3(1.0f, 0.0f, 0.0f);
    const EnemyCarCollideByPlayerProperty& ram =
        OwnerEntityType()->EnemyCarSetting().CollideByPlayerProperty();
    const float reference = ram.MAXSteerAngleCorrespondCollideAngle();
    // A reference of 45 degrees and a ram angle of 9 give 0.2, so a MAXSteerAngle of 30 yields a
    // swing of 6 degrees.
    const float share = reference > 0.0f
                            ? engine::Mathf::Clamp01(CollideAngle(collideDirection_) / reference)
                            : 1.0f;
    targetSteerAngle_ = share * ram.MAXSteerAngle() * CollideSide(collideDirection_);
}

void EnemyCarCollideByPlayerSteerAngleControl::OnEntityUpdate(float elapseSeconds,
                                                              float realElapseSeconds) {
    const EnemyCarCollideByPlayerProperty& ram =
        OwnerEntityType()->EnemyCarSetting().CollideByPlayerProperty();
    timer_ += elapseSeconds;
    const float duration = ram.EffectDuration();
    // A duration of 0 or less counts as finished at once.
    const float t = duration > 0.0f ? engine::Mathf::Clamp01(timer_ / duration) : 1.0f;
    const float p = ram.ToMaxSteerAngleDurationPercent();
    const float tilt = ram.MAXTurnOverAngle() * ram.TurnOverAngleCurve().Evaluate(t);
    float yaw = 0.0f;
    if (t <= p) {
        const float build = p > 0.0f ? engine::Mathf::Clamp01(t / p) : 1.0f;
        // Starting from the steering's last yaw avoids a jump when this component takes over.
        yaw = engine::Mathf::Lerp(startSteerAngle_, targetSteerAngle_,
                                  ram.ToMaxSteerAngleChangeCurve().Evaluate(build));
    } else {
        // This curve gives the share of the target still held: 1 is the full swing, 0 is straight.
        // It must start at 1 to join the first phase smoothly. With p 0.25 and t 0.625 it is read
        // at 0.5.
        yaw = engine::Mathf::Lerp(0.0f, targetSteerAngle_,
                                  ram.ResetToForwardSteerAngleChangeCurve().Evaluate(
                                      engine::Mathf::InverseLerp(p, 1.0f, t)));
    }
    currentSteerAngle_ = yaw;
    if (engine::Transform* body = OwnerEntityType()->BodyRoot()) {
        // The right-hand yaw applies first, so the tilt axis stays fixed in the parent's space and
        // does not turn with the yaw.
        body->SetLocalRotation(engine::Quat::AngleAxis(tilt, turnOverAxis_) *
                               engine::Quat::AngleAxis(yaw, engine::Vector3(0.0f, 1.0f, 0.0f)));
    }
}

}  // namespace game
