/*
 * Finds the car to queue behind with one ray per frame and keeps the result for the movement
 * component. The car's own collider is hidden from the ray by a scoped layer change. Each way out
 * of the update, the throwing one included, first rewrites both the found car and the distance, so
 * no result from an earlier frame lives on.
 */
#include "game/car/traffic/NpcCarFrontCarDetector.h"

#include "engine/math/Vec3.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/car/CarColliderLink.h"
#include "game/kernel/GameLayer.h"
#include "game/kernel/GameLogicException.h"

namespace game {

namespace {

// Puts an object on the default layer for as long as it lives and back on its own layer after,
// also when the probe throws.
class DefaultLayerScope {
public:
    explicit DefaultLayerScope(engine::GameObject* object) : object_(object) {
        // A car without a body collider passes null, which turns both ends of the scope into
        // no-ops.
        if (object_ != nullptr) {
            layer_ = object_->Layer();
            object_->SetLayer(GameLayer::Default);
        }
    }
    ~DefaultLayerScope() {
        if (object_ != nullptr) {
            object_->SetLayer(layer_);
        }
    }
    // A copy would put the layer back a second time, at the end of its own life.
    DefaultLayerScope(const DefaultLayerScope&) = delete;
    DefaultLayerScope& operator=(const DefaultLayerScope&) = delete;

private:
    engine::GameObject* object_;
    int layer_ = GameLayer::Default;
};

}  // namespace

void NpcCarFrontCarDetector::OnComponentAttach() {
    SpecificEntityComponentBase::OnComponentAttach();
    engine::BoxCollider* body = OwnerEntityType()->BodyVolumeCollider();
    bodyColliderGameObject_ = body != nullptr ? &body->GetGameObject() : nullptr;
}

void NpcCarFrontCarDetector::OnEntityUpdate(float elapseSeconds, float realElapseSeconds) {
    NpcCarEntity* car = OwnerEntityType();
    // Throws the car's own message for a template without a body volume.
    car->BodyVolumeSize();
    const engine::Vector3 origin = car->BodyVolumeTransform()->Position();
    // The length counts from the body's centre, so half the car's own length is part of it: 6
    // units on a body 4 long reach 4 past its front.
    const float length = car->NpcCarSetting().KeepDistanceToFrontCar();
    engine::RaycastHit hit;
    bool found = false;
    {
        // The inner block ends right after the ray, which keeps the collider off its layer for
        // this one query only.
        DefaultLayerScope hidden(bodyColliderGameObject_);
        found = engine::Physics::Raycast(origin, engine::Vec3::Forward(), hit, length,
                                         GameLayerMask::NpcCar,
                                         engine::QueryTriggerInteraction::Collide);
    }
    if (!found) {
        detectedFrontCar_ = nullptr;
        distanceToFrontCar_ = 0.0f;
        return;
    }
    engine::GameObject& colliderObject = hit.collider->GetGameObject();
    const auto* link = colliderObject.GetComponent<CarColliderLink>();
    if (link == nullptr) {
        detectedFrontCar_ = nullptr;
        distanceToFrontCar_ = 0.0f;
        throw GameLogicException("车辆碰撞体" + colliderObject.Name() +
                                 "没有配置脚本CarColliderLink");
    }
    // Another kind of car makes the cast null, yet its distance is still stored. A distance above
    // 0 therefore does not prove that a traffic car was found.
    detectedFrontCar_ = dynamic_cast<NpcCarEntity*>(link->OwnerCar());
    distanceToFrontCar_ = hit.distance;
}

void NpcCarFrontCarDetector::Clear() {
    detectedFrontCar_ = nullptr;
    distanceToFrontCar_ = 0.0f;
    bodyColliderGameObject_ = nullptr;
}

}  // namespace game
