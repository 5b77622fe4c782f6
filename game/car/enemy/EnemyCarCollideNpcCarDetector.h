#pragma once

#include <array>
#include <cstdint>

#include "engine/core/NativeArray.h"
#include "engine/math/MathTypes.h"
#include "engine/physics/RaycastCommand.h"
#include "game/car/enemy/EnemyCarEntity.h"
#include "game/entity/EntityComponentPriority.h"
#include "game/entity/TypedComponentBases.h"
#include "game/kernel/UniqueIdGenerator.h"

namespace engine {
class BoxCollider;
}

namespace game {

class CarBaseEntity;

// An enemy car's probe for traffic. Each frame it tests the body box against the traffic
// layer and, on an overlap, casts a fan of rays from the body centre to find the nearest
// contact. Ramming a traffic car that no enemy has wrecked yet wrecks it
// (NpcCarCrashByEnemyCar) and tells the enemy's components
// (OnEnemyCarCollideOtherCarInnerEventArgs); a car already wrecked is ignored.
//
// A car collider without CarColliderLink is a template error and throws GameLogicException
// naming the collider's object.
class EnemyCarCollideNpcCarDetector : public SpecificEntityComponentBase<EnemyCarEntity> {
public:
    // Rays in the fan, one every 18 degrees around the up axis.
    static constexpr int RayCount = 20;

    static std::int32_t UniqueId() {
        static const std::int32_t id = UniqueIdGenerator::GetUniqueId();
        return id;
    }
    std::int32_t ID() const override { return UniqueId(); }
    std::int32_t Priority() const override { return EntityComponentPriority::Common; }

    // Whether this frame's probe wrecked a traffic car.
    bool IsCollideOtherCar() const { return isCollideOtherCar_; }
    // World point of the last wrecking hit.
    const engine::Vector3& CollidePoint() const { return collidePoint_; }
    // The car of the last hit collider, wrecked or not; null when its link names none.
    CarBaseEntity* CollideCar() const { return collideCar_; }
    // Length of each ray of the fan, world units: a quarter of the body's width plus length.
    float RaycastLength() const { return raycastLength_; }

    // Borrows the ray buffers from the car.
    void OnComponentAttach() override;
    // Returns them.
    void OnComponentDetach() override;
    void OnEntityUpdate(float elapseSeconds, float realElapseSeconds) override;

    void Clear() override;

private:
    // False when no ray of the fan hit a car; hit receives the nearest one.
    bool CastFan(engine::RaycastHit& hit);

    float raycastLength_ = 0.0f;
    bool isCollideOtherCar_ = false;
    engine::Vector3 collidePoint_{0.0f};
    CarBaseEntity* collideCar_ = nullptr;
    engine::NativeArray<engine::RaycastCommand>* raycastCommands_ = nullptr;
    engine::NativeArray<engine::RaycastHit>* raycastHits_ = nullptr;

    // Enough to know that some car overlaps; shared so no probe allocates.
    static inline std::array<engine::BoxCollider*, 5> overlapResults_{};
};

}  // namespace game
