#include "game/car/traffic/NpcCarCollideByPlayerEffect.h"

#include <algorithm>

#include "engine/math/Mathf.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/scene/Transform.h"
#include "game/car/CarControlInput.h"
#include "game/car/traffic/NpcCarSetting.h"
#include "game/road/RoadSystem.h"

namespace game {

namespace {

// Closer than this (world units, squared) the contact is taken to be the car's own position,
// which gives the ram no direction.
constexpr float kSamePointSqrDistance = 1e-10f;

}  // namespace

void NpcCarCollideByPlayerEffect::OnComponentAttach() {
    SpecificInterfaceComponentBase::OnComponentAttach();
    const ICollideByPlayerPushEffect& car = *OwnerEntityType();
    const NpcCarCollideParameter& parameter = car.CollideParameter();
    engine::Transform* body = car.BodyRoot();
    if (body != nullptr) {
        body->SetLocalRotation(engine::Quat::Identity());
    }

    timer_ = parameter.MINCollideInterval();
    collideRotateTimer_ = 0.0f;
    const engine::Vector3 position = OwnerTransform()->Position();
    const engine::Vector3 away = position - collidePoint_;
    const bool samePoint = engine::Vec3::SqrMagnitude(away) <= kSamePointSqrDistance;
    // A ram without a direction shoves towards -X; otherwise away from the contact along X, and
    // not at all when the contact is straight ahead or behind.
    float side = -1.0f;
    if (!samePoint) {
        side = away.x > 0.0f ? 1.0f : (away.x < 0.0f ? -1.0f : 0.0f);
    }
    if (auto* input = GetEntityComponent<CarControlInput>(CarControlInput::UniqueId())) {
        float target = input->ControlPositionX() + side * parameter.SideDeviateDistance();
        if (const RoadSystem* road = RoadSystem::Get()) {
            target = road->ClampPositionXWithinRoadWidth(target);
        }
        input->SetControlPositionX(target);
    }

    // The ram's direction on the ground; a contact on the car's own spot counts as one from
    // behind. (A contact right above the car has no ground direction and swings nothing.)
    engine::Vector3 flat = engine::Vec3::Forward();
    engine::Vector3 tiltAxis = engine::Vec3::Right();
    if (!samePoint) {
        flat = engine::Vector3(away.x, 0.0f, away.z);
        tiltAxis = engine::Vec3::Cross(engine::Vec3::Up(), flat);
    }
    localCollideRotateAxis_ =
        body != nullptr ? body->InverseTransformDirection(tiltAxis) : tiltAxis;
    localCollideSteerRotateAxis_ =
        engine::Vec3::Up() * engine::Mathf::Sign(engine::Vec3::Dot(flat, engine::Vec3::Forward())) *
        engine::Mathf::Sign(engine::Vec3::Dot(flat, engine::Vec3::Left()));
    const float rammedAngle = std::min(engine::Vec3::Angle(flat, engine::Vec3::Forward()),
                                       engine::Vec3::Angle(flat, engine::Vec3::Back()));
    const float reference = parameter.MAXSteerAngleCorrespondCollideAngle();
    // A reference of 0 would divide by zero; it reads as "every ram yaws fully".
    const float share = reference != 0.0f ? rammedAngle / reference : 1.0f;
    maxSteerRotateAngle_ = parameter.CollideMaxSteerAngle() * share;
}

void NpcCarCollideByPlayerEffect::OnEntityUpdate(float elapseSeconds, float realElapseSeconds) {
    SpecificInterfaceComponentBase::OnEntityUpdate(elapseSeconds, realElapseSeconds);
    const ICollideByPlayerPushEffect& car = *OwnerEntityType();
    const NpcCarCollideParameter& parameter = car.CollideParameter();
    collideRotateTimer_ += elapseSeconds;
    const float duration = parameter.RotateChangeDuration();
    // A duration of 0 swings straight to the curves' ends.
    const float t = duration > 0.0f ? engine::Mathf::Clamp01(collideRotateTimer_ / duration) : 1.0f;
    if (engine::Transform* body = car.BodyRoot()) {
        const engine::Quaternion tilt = engine::Quat::AngleAxis(
            parameter.CollideAngleChangeCurve().Evaluate(t) * parameter.MAXCollideRotateAngle(),
            localCollideRotateAxis_);
        const engine::Quaternion yaw = engine::Quat::AngleAxis(
            parameter.CollideSteerAngleChangeCurve().Evaluate(t) * maxSteerRotateAngle_,
            localCollideSteerRotateAxis_);
        body->SetLocalRotation(tilt * yaw);
    }
    timer_ -= elapseSeconds;
    if (timer_ <= 0.0f) {
        RemoveSelf();
    }
}

void NpcCarCollideByPlayerEffect::Clear() {
    collidePoint_ = engine::Vector3(0.0f);
    timer_ = 0.0f;
    localCollideRotateAxis_ = engine::Vector3(0.0f);
    collideRotateTimer_ = 0.0f;
    localCollideSteerRotateAxis_ = engine::Vector3(0.0f);
    maxSteerRotateAngle_ = 0.0f;
}

}  // namespace game
