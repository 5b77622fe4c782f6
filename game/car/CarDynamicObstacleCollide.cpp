/*
 * Runs one overlap query per update, reads the car's velocity once, and passes the same direction
 * and speed to the DynamicObstacle behind each collider found. The result buffer is static and
 * shared between cars, so its entries are only meaningful within a single update and are cleared
 * as they are used.
 */
#include "game/car/CarDynamicObstacleCollide.h"

#include "engine/math/Vec3.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/car/CarVelocityMeter.h"
#include "game/kernel/GameLayer.h"
#include "game/kernel/GameLogicException.h"
#include "game/road/DynamicObstacle.h"

namespace game {

void CarDynamicObstacleCollide::OnEntityUpdate(float elapseSeconds, float realElapseSeconds) {
    CarBaseEntity* car = OwnerEntityType();
    const int count = car->OverlapBodyVolume(overlapResults_, GameLayerMask::DynamicRoadObstacle,
                                             engine::QueryTriggerInteraction::Collide);
    if (count == 0) {
        return;
    }
    const auto* meter = GetEntityComponent<CarVelocityMeter>(CarVelocityMeter::UniqueId());
    if (meter == nullptr) {
        // The loop that empties the slots is not reached on this path, so the shared buffer is
        // cleared here instead.
        overlapResults_.fill(nullptr);
        return;
    }
    const engine::Vector3& velocity = meter->Velocity();
    // Normalize answers zero for a car at rest, so a standing car pushes with no direction.
    const engine::Vector3 moveDirection = engine::Vec3::Normalize(velocity);
    // Normalizing drops the length, so speed travels separately: velocity (3, 0, 4) gives
    // direction (0.6, 0, 0.8) and speed 5.
    const float carSpeed = engine::Vec3::Magnitude(velocity);
    for (int i = 0; i < count; ++i) {
        engine::BoxCollider* collider = overlapResults_[i];
        // Cleared before the continue and the throw below, so this slot ends up empty whichever
        // way the iteration ends.
        overlapResults_[i] = nullptr;
        engine::Rigidbody* body = collider->AttachedRigidbody();
        if (body == nullptr) {
            continue;
        }
        engine::GameObject& bodyObject = body->GetGameObject();
        auto* obstacle = bodyObject.GetComponent<DynamicObstacle>();
        if (obstacle == nullptr) {
            throw GameLogicException(bodyObject.Name() + " 未挂DynamicObstacle脚本");
        }
        obstacle->OnCollide(moveDirection, carSpeed);
    }
}

}  // namespace game
