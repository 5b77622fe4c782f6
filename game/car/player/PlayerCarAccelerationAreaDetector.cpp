/*
 * Tests the player car's body volume against the acceleration strip layer every frame and turns an
 * overlap into a boost. The order matters: the strip is switched off and the effect requested
 * before either event is fired, so listeners on the car and on the hub run after both changes.
 */
#include "game/car/player/PlayerCarAccelerationAreaDetector.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "framework/event/EventComponent.h"
#include "game/car/player/PlayerCarAccelerationEffect.h"
#include "game/events/AccelerationAreaEvents.h"
#include "game/kernel/Framework.h"
#include "game/kernel/GameLayer.h"
#include "game/kernel/GameLogicException.h"
#include "game/road/AccelerationAreaElement.h"

namespace game {

void PlayerCarAccelerationAreaDetector::OnEntityUpdate(float elapseSeconds,
                                                       float realElapseSeconds) {
    PlayerCarEntity* car = OwnerEntityType();
    // Collide makes the query include trigger colliders, whatever the global physics setting for
    // queries says.
    const int count = car->OverlapBodyVolume(overlapResults_, GameLayerMask::AccelerationArea,
                                             engine::QueryTriggerInteraction::Collide);
    if (count == 0) {
        return;
    }
    engine::BoxCollider* collider = overlapResults_[0];
    // The buffer is static and would otherwise go on pointing at this collider after the frame,
    // even once the collider is destroyed.
    overlapResults_[0] = nullptr;
    engine::GameObject& colliderObject = collider->GetGameObject();
    auto* link = colliderObject.GetComponent<AccelerationAreaElementColliderLink>();
    if (link == nullptr) {
        throw GameLogicException("碰撞体" + colliderObject.Name() +
                                 "没有添加组件AccelerationAreaElementColliderLink");
    }
    AccelerationAreaElement* strip = link->Owner();
    if (strip == nullptr) {
        throw GameLogicException("加速区域碰撞体" + colliderObject.Name() + "没有配置Owner");
    }
    strip->GetGameObject().SetActive(false);
    PlayerCarAccelerationEffect::TryAddEffect(car);
    FireInnerEvent(this, OnCollideAccelerationAreaInnerEventArgs::Create());
    if (framework::EventComponent* hub = Framework::EventComponent()) {
        hub->Fire(this, OnCollideAccelerationAreaGlobalEventArgs::Create());
    }
}

}  // namespace game
