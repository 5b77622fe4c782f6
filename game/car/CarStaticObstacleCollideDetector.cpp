/*
 * Looks for a contact in two steps each update: an overlap test of the body box decides whether to
 * go on, then a fan of rays from the box centre locates the nearest surface. A contact is stored
 * in the fields first and then announced by an inner event. Those fields keep old values between
 * contacts, so isCollide tells whether the point and normal belong to the current frame.
 */
#include "game/car/CarStaticObstacleCollideDetector.h"

#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/Transform.h"
#include "game/events/PlayerCarCollideEvents.h"
#include "game/kernel/GameLayer.h"
#include "game/kernel/GameLogicException.h"

namespace game {

namespace {

// Degrees between neighbouring rays of the fan.
constexpr float kRayStepDegrees = 360.0f / CarStaticObstacleCollideDetector::RayCount;

}  // namespace

bool CarStaticObstacleCollideDetector::GetCollideInfo(engine::Vector3& point,
                                                      engine::Vector3& surfaceNormal) const {
    // Zeroed first, so a caller that ignores the result does not pick up an old contact.
    point = engine::Vec3::Zero();
    surfaceNormal = engine::Vec3::Zero();
    if (!isCollide) {
        return false;
    }
    point = collidePoint;
    surfaceNormal = collideSurfaceNormal;
    return true;
}

void CarStaticObstacleCollideDetector::OnComponentAttach() {
    CarBaseEntity* car = OwnerEntityType();
    // Read before anything is borrowed: if it throws for a missing body volume, there are no
    // arrays to give back.
    const engine::Vector3 bodySize = car->BodyVolumeSize();
    SpecificEntityComponentBase::OnComponentAttach();
    // This is the mean of half the width and half the length. A box 2 wide and 4 long gives 1.5,
    // which passes the sides at 1 but ends before the front at 2.
    raycastLength = (bodySize.x + bodySize.z) * 0.25f;
    raycastCommands = car->GetNativeArray<engine::RaycastCommand>(RayCount);
    raycastHits = car->GetNativeArray<engine::RaycastHit>(RayCount);
}

void CarStaticObstacleCollideDetector::OnComponentDetach() {
    CarBaseEntity* car = OwnerEntityType();
    car->ReleaseNativeArray(raycastCommands);
    car->ReleaseNativeArray(raycastHits);
    raycastCommands = nullptr;
    raycastHits = nullptr;
    // Without this, GetCollideInfo would go on reporting the last contact after the detach.
    isCollide = false;
    SpecificEntityComponentBase::OnComponentDetach();
}

void CarStaticObstacleCollideDetector::OnEntityUpdate(float elapseSeconds,
                                                      float realElapseSeconds) {
    // Reset before the early returns below, so each of them means no contact this frame.
    isCollide = false;
    const engine::Transform* volume = OwnerEntityType()->BodyVolumeTransform();
    const engine::Vector3 center = volume->Position();
    const engine::Quaternion rotation = volume->Rotation();
    const int overlapCount =
        OwnerEntityType()->OverlapBodyVolume(overlapResults_, GameLayerMask::StaticRoadObstacle,
                                             engine::QueryTriggerInteraction::UseGlobal);
    // Only the count matters here; the slot is emptied at once because the buffer is shared
    // between cars.
    overlapResults_[0] = nullptr;
    if (overlapCount == 0) {
        return;
    }

    const engine::Vector3 forward = rotation * engine::Vec3::Forward();
    engine::NativeArray<engine::RaycastCommand>& commands = *raycastCommands;
    for (int i = 0; i < RayCount; ++i) {
        commands[i].from = center;
        // Ten rays give steps of 36 degrees: ray 0 points along the car's forward axis, ray 1 is
        // turned by 36 and ray 9 by 324.
        commands[i].direction =
            engine::Quat::AngleAxis(kRayStepDegrees * static_cast<float>(i), engine::Vec3::Up()) *
            forward;
        commands[i].distance = raycastLength;
        commands[i].layerMask = GameLayerMask::StaticRoadObstacle;
        commands[i].maxHits = 1;
    }
    engine::RaycastCommand::ScheduleBatch(commands.Span(), raycastHits->Span(), RayCount)
        .Complete();

    const engine::RaycastHit* nearest = nullptr;
    for (const engine::RaycastHit& hit : raycastHits->Span()) {
        // A distance of zero counts as no hit; among the others the shortest wins.
        if (hit.distance > 0.0f && (nearest == nullptr || hit.distance < nearest->distance)) {
            nearest = &hit;
        }
    }
    if (nearest == nullptr) {
        return;
    }
    // A positive distance without a box collider is taken as an obstacle of another collider
    // shape, which is not supported.
    if (nearest->collider == nullptr) {
        throw GameLogicException("道路静态障碍暂时只支持BoxCollider");
    }
    // The contact is stored before the event is fired, so listeners that call GetCollideInfo get
    // this frame's point and normal.
    isCollide = true;
    collidePoint = nearest->point;
    collideSurfaceNormal = nearest->normal;
    collideBoxCollider = nearest->collider;
    FireInnerEvent(this, OnObstacleCollideInnerEventArgs::Create(this));
}

}  // namespace game
