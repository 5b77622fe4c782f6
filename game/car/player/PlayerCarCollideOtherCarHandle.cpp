/*
 * Finds the nearest car touching the player's body and passes the hit on to both cars. Each update
 * goes through the stages in order and stops at the first that fails: rest timer, box overlap, ray
 * fan, collider link, and last the rules for the kind of car. The events carry a pointer to this
 * component, so the point, the car and the accepted flag must be stored before they are fired. The
 * ray buffers are borrowed from the car between attach and detach.
 */
#include "game/car/player/PlayerCarCollideOtherCarHandle.h"

#include "engine/math/Quat.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/car/CarBaseEntity.h"
#include "game/car/CarColliderLink.h"
#include "game/car/enemy/EnemyCarBeenCollideByPlayerEffect.h"
#include "game/car/enemy/EnemyCarEntity.h"
#include "game/car/enemy/EnemyCarHealth.h"
#include "game/car/player/CarPlayerInfoCollector.h"
#include "game/car/racing/RacingNpcCarEntity.h"
#include "game/car/traffic/NpcCarCollideByPlayerEffect.h"
#include "game/car/traffic/NpcCarCrashByEnemyCar.h"
#include "game/car/traffic/NpcCarEntity.h"
#include "game/events/PlayerCarCollideEvents.h"
#include "game/kernel/GameLayer.h"
#include "game/kernel/GameLogicException.h"

namespace game {

namespace {

constexpr std::uint32_t kCarMask = GameLayerMask::EnemyCar | GameLayerMask::NpcCar;
// Degrees between neighbouring rays of the fan.
constexpr float kRayStepDegrees = 360.0f / PlayerCarCollideOtherCarHandle::RayCount;
// Rays one job may take at a time.
constexpr int kRaysPerJob = 5;

}  // namespace

void PlayerCarCollideOtherCarHandle::OnComponentAttach() {
    SpecificEntityComponentBase::OnComponentAttach();
    PlayerCarEntity* car = OwnerEntityType();
    raycastCommands_ = car->GetNativeArray<engine::RaycastCommand>(RayCount);
    raycastHits_ = car->GetNativeArray<engine::RaycastHit>(RayCount);
    const engine::Vector3 size = car->BodyVolumeSize();
    // This is the mean of half the width and half the length: a body 2 wide and 4.4 long gives the
    // mean of 1 and 2.2, which is 1.6.
    raycastLength_ = (size.x + size.z) * 0.25f;
}

void PlayerCarCollideOtherCarHandle::OnComponentDetach() {
    PlayerCarEntity* car = OwnerEntityType();
    if (engine::Transform* body = car->BodyRoot()) {
        body->SetLocalPosition(engine::Vector3(0.0f));
        body->SetLocalRotation(engine::Quat::Identity());
    }
    // The arrays go back to the car they were taken from, and the pointers are cleared so that
    // nothing here refers to returned storage.
    car->ReleaseNativeArray(raycastCommands_);
    car->ReleaseNativeArray(raycastHits_);
    raycastCommands_ = nullptr;
    raycastHits_ = nullptr;
    SpecificEntityComponentBase::OnComponentDetach();
}

void PlayerCarCollideOtherCarHandle::OnEntityUpdate(float elapseSeconds, float realElapseSeconds) {
    // The timer starts at 0, so the first update with time in it probes at once. After a hit,
    // frames of 0.2 s take it from 0.5 to 0.3, 0.1 and -0.1, and the third one probes again.
    validCollideTimer_ -= elapseSeconds;
    if (validCollideTimer_ > 0.0f) {
        return;
    }
    isCollideOtherCar_ = false;
    const int count = OwnerEntityType()->OverlapBodyVolume(
        overlapResults_, kCarMask, engine::QueryTriggerInteraction::Collide);
    // Only the count matters. Clearing the shared array keeps collider pointers from outliving the
    // call.
    overlapResults_.fill(nullptr);
    if (count < 1) {
        return;
    }
    engine::RaycastHit hit;
    // An overlap that no ray confirms starts no rest, so the next frame tries again.
    if (!CastFan(hit)) {
        return;
    }
    // Any car hit starts the rest, even one the kinds below then ignore, and even a collider
    // that turns out to be broken: its error then comes once per rest, not every frame.
    validCollideTimer_ = kValidCollideRestTime;
    engine::GameObject& colliderObject = hit.collider->GetGameObject();
    const auto* link = colliderObject.GetComponent<CarColliderLink>();
    if (link == nullptr) {
        collideCar_ = nullptr;
        throw GameLogicException("车辆碰撞体" + colliderObject.Name() +
                                 "没有添加脚本CarColliderLink");
    }
    collideCar_ = link->OwnerCar();
    if (collideCar_ == nullptr) {
        return;
    }
    // Stored before HitCar, which hands the point to the hit car's event and to the effects.
    collidePoint_ = hit.point;
    HitCar(*collideCar_);
}

bool PlayerCarCollideOtherCarHandle::CastFan(engine::RaycastHit& hit) {
    const engine::Transform* volume = OwnerEntityType()->BodyVolumeTransform();
    const engine::Vector3 origin = volume->Position();
    const engine::Vector3 forward = OwnerEntityType()->CachedTransform()->Forward();
    // Ray 0 points along the car's forward direction and ray 5 a quarter turn from it. The
    // commands are refilled on each cast because the car has moved and turned since the last one.
    for (int i = 0; i < RayCount; ++i) {
        engine::RaycastCommand& command = (*raycastCommands_)[i];
        command.from = origin;
        command.direction = engine::Quat::AngleAxis(kRayStepDegrees * static_cast<float>(i),
                                                    engine::Vector3(0, 1, 0)) *
                            forward;
        command.distance = raycastLength_;
        command.layerMask = kCarMask;
        command.maxHits = 1;
    }
    // Complete waits for the jobs, so the results are all written before the loop below reads
    // them.
    engine::RaycastCommand::ScheduleBatch(raycastCommands_->Span(), raycastHits_->Span(),
                                          kRaysPerJob)
        .Complete();
    bool found = false;
    for (const engine::RaycastHit& candidate : raycastHits_->Span()) {
        // Hits at distances 1.2, 0 and 0.7 yield the one at 0.7, since a distance of 0 is passed
        // over. The test of found comes before the comparison because hit holds no distance until
        // a first candidate is taken; on a tie the earlier ray stays.
        if (candidate.collider != nullptr && candidate.distance > 0.0f &&
            (!found || candidate.distance < hit.distance)) {
            hit = candidate;
            found = true;
        }
    }
    return found;
}

void PlayerCarCollideOtherCarHandle::HitCar(CarBaseEntity& car) {
    PlayerCarEntity* player = OwnerEntityType();
    if (auto* enemy = dynamic_cast<EnemyCarEntity*>(&car)) {
        // An enemy still under the last ram's effect cannot be rammed again yet.
        if (enemy->ContainComponent(EnemyCarBeenCollideByPlayerEffect::UniqueId())) {
            return;
        }
        // Set before the event, so that a listener asking this component sees the hit as accepted.
        isCollideOtherCar_ = true;
        FireInnerEvent(this, OnPlayerCollideOtherCarInnerEventArgs::Create(this));
        // The enemy's health takes the ram at once; a ram that empties it crashes the car and
        // leaves no ram effect.
        enemy->FireComponentInnerEvent(
            this, OnCollideByPlayerCarInnerEventArgs::Create(player, collidePoint_));
        // Read after the event, because the ram may just have changed the health. An enemy without
        // a health component gets no effect either.
        const auto* health = enemy->GetComponent<EnemyCarHealth>(EnemyCarHealth::UniqueId());
        if (health != nullptr && health->Health() > 0.0f) {
            enemy->AddComponent(new EnemyCarBeenCollideByPlayerEffect(collidePoint_, player));
        }
        return;
    }
    const bool isTraffic = dynamic_cast<NpcCarEntity*>(&car) != nullptr;
    const bool isOpponent = dynamic_cast<RacingNpcCarEntity*>(&car) != nullptr;
    if (!isTraffic && !isOpponent) {
        return;
    }
    // A car still under the last ram's push cannot be rammed again yet.
    if (car.ContainComponent(NpcCarCollideByPlayerEffect::UniqueId())) {
        return;
    }
    // From here on the hit counts, even for a traffic car that turns out below to be in the middle
    // of a wreck.
    isCollideOtherCar_ = true;
    if (isTraffic) {
        if (auto* collector =
                GetEntityComponent<CarPlayerInfoCollector>(CarPlayerInfoCollector::UniqueId())) {
            // Raised before the player's event, so its listeners see the new total. Opponents are
            // not counted.
            ++collector->HitNpcCount;
        }
    }
    FireInnerEvent(this, OnPlayerCollideOtherCarInnerEventArgs::Create(this));
    // A traffic car an enemy is wrecking still slows the player but is told nothing and takes
    // no push.
    if (isTraffic && car.ContainComponent(NpcCarCrashByEnemyCar::UniqueId())) {
        return;
    }
    // The car hears of the ram before the push is added, so its listeners run while it does not
    // yet carry the effect.
    car.FireComponentInnerEvent(this,
                                OnCollideByPlayerCarInnerEventArgs::Create(player, collidePoint_));
    car.AddComponent(new NpcCarCollideByPlayerEffect(collidePoint_));
}

}  // namespace game
