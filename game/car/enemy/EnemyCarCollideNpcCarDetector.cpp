/*
 * Works in two steps: a cheap overlap test of the body box decides whether the frame needs the
 * costlier ray fan, and the fan then supplies the collider and contact point that the overlap
 * cannot. The hit collider leads through its CarColliderLink to a car, which gets a crash
 * component and is reported in an inner event. Attaching must come before the first update, since
 * the fan writes into buffers borrowed from the car at that point. The overlap array is shared by
 * all detectors, so nothing in it may be relied on after the query.
 */
#include "game/car/enemy/EnemyCarCollideNpcCarDetector.h"

#include "engine/math/Quat.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/car/CarBaseEntity.h"
#include "game/car/CarColliderLink.h"
#include "game/car/traffic/NpcCarCrashByEnemyCar.h"
#include "game/car/traffic/NpcCarEntity.h"
#include "game/events/OnEnemyCarCollideOtherCarInnerEventArgs.h"
#include "game/kernel/GameLayer.h"
#include "game/kernel/GameLogicException.h"

namespace game {

namespace {

// Degrees between neighbouring rays of the fan.
constexpr float kRayStepDegrees = 360.0f / EnemyCarCollideNpcCarDetector::RayCount;
// Rays one job may take at a time.
constexpr int kRaysPerJob = 5;

}  // namespace

// Both buffers hold RayCount entries because CastFan fills one command per ray and reads the hits
// back from the matching array. The ray length is fixed here from the body size: a body 2 wide and
// 4 long gives (2 + 4) * 0.25 = 1.5.
void EnemyCarCollideNpcCarDetector::OnComponentAttach() {
    SpecificEntityComponentBase::OnComponentAttach();
    EnemyCarEntity* car = OwnerEntityType();
    raycastCommands_ = car->GetNativeArray<engine::RaycastCommand>(RayCount);
    raycastHits_ = car->GetNativeArray<engine::RaycastHit>(RayCount);
    const engine::Vector3 size = car->BodyVolumeSize();
    raycastLength_ = (size.x + size.z) * 0.25f;
}

// The buffers belong to the car's pool and go back before the base detaches. CastFan dereferences
// both pointers unchecked, so no update may run between this call and the next attach.
void EnemyCarCollideNpcCarDetector::OnComponentDetach() {
    EnemyCarEntity* car = OwnerEntityType();
    car->ReleaseNativeArray(raycastCommands_);
    car->ReleaseNativeArray(raycastHits_);
    raycastCommands_ = nullptr;
    raycastHits_ = nullptr;
    SpecificEntityComponentBase::OnComponentDetach();
}

void EnemyCarCollideNpcCarDetector::OnEntityUpdate(float elapseSeconds, float realElapseSeconds) {
    // Reset first, so that every early return below leaves the flag false and a hit is reported
    // for one frame. The contact point and car are not reset and keep their last values.
    isCollideOtherCar_ = false;
    const int count = OwnerEntityType()->OverlapBodyVolume(
        overlapResults_, GameLayerMask::NpcCar, engine::QueryTriggerInteraction::Collide);
    // Only the count matters, so the shared array is emptied at once and holds no pointers to
    // colliders that may be destroyed later.
    overlapResults_.fill(nullptr);
    if (count < 1) {
        return;
    }
    engine::RaycastHit hit;
    // The boxes can overlap without any ray meeting a collider, for example when the contact lies
    // between two rays. Such a frame counts as no collision.
    if (!CastFan(hit)) {
        return;
    }
    engine::GameObject& colliderObject = hit.collider->GetGameObject();
    const auto* link = colliderObject.GetComponent<CarColliderLink>();
    if (link == nullptr) {
        // Cleared before the throw, so CollideCar does not go on naming the car of an earlier hit.
        collideCar_ = nullptr;
        throw GameLogicException("车辆碰撞体" + colliderObject.Name() +
                                 "没有添加脚本CarColliderLink");
    }
    collideCar_ = link->OwnerCar();
    auto* npcCar = dynamic_cast<NpcCarEntity*>(collideCar_);
    // The cast gives null both for a link without a car and for a car of another kind. The
    // component doubles as the mark of a car already wrecked, which keeps a contact lasting
    // several frames from firing the event again.
    if (npcCar == nullptr || npcCar->ContainComponent(NpcCarCrashByEnemyCar::UniqueId())) {
        return;
    }
    isCollideOtherCar_ = true;
    collidePoint_ = hit.point;
    npcCar->AddComponent(new NpcCarCrashByEnemyCar());
    FireInnerEvent(this, OnEnemyCarCollideOtherCarInnerEventArgs::Create(npcCar));
}

// Ray i points i * 18 degrees away from the car's forward direction, so ray 0 looks ahead, ray 5
// is a quarter turn and ray 10 looks back. The batch is completed before the hits are read, so the
// result belongs to this frame.
bool EnemyCarCollideNpcCarDetector::CastFan(engine::RaycastHit& hit) {
    const engine::Vector3 origin = OwnerEntityType()->BodyVolumeTransform()->Position();
    const engine::Vector3 forward = OwnerEntityType()->CachedTransform()->Forward();
    for (int i = 0; i < RayCount; ++i) {
        engine::RaycastCommand& command = (*raycastCommands_)[i];
        command.from = origin;
        command.direction = engine::Quat::AngleAxis(kRayStepDegrees * static_cast<float>(i),
                                                    engine::Vector3(0, 1, 0)) *
                            forward;
        command.distance = raycastLength_;
        command.layerMask = GameLayerMask::NpcCar;
        command.maxHits = 1;
    }
    engine::RaycastCommand::ScheduleBatch(raycastCommands_->Span(), raycastHits_->Span(),
                                          kRaysPerJob)
        .Complete();
    bool found = false;
    for (const engine::RaycastHit& candidate : raycastHits_->Span()) {
        // An entry without a collider is a miss, and a distance of zero is not accepted as a
        // contact. The found flag guards hit.distance, which means nothing until a first candidate
        // has been stored; on equal distances the earlier ray stays.
        if (candidate.collider != nullptr && candidate.distance > 0.0f &&
            (!found || candidate.distance < hit.distance)) {
            hit = candidate;
            found = true;
        }
    }
    return found;
}

// Drops the buffer pointers without returning them; handing them back is the work of
// OnComponentDetach.
void EnemyCarCollideNpcCarDetector::Clear() {
    raycastLength_ = 0.0f;
    isCollideOtherCar_ = false;
    collidePoint_ = engine::Vector3(0.0f);
    collideCar_ = nullptr;
    raycastCommands_ = nullptr;
    raycastHits_ = nullptr;
}

}  // namespace game
