#pragma once

#include <array>
#include <cstdint>

#include "engine/core/NativeArray.h"
#include "engine/math/MathTypes.h"
#include "engine/physics/RaycastCommand.h"
#include "game/car/PlayerCarEntity.h"
#include "game/entity/EntityComponentPriority.h"
#include "game/entity/TypedComponentBases.h"
#include "game/kernel/UniqueIdGenerator.h"

namespace engine {
class BoxCollider;
}

namespace game {

class CarBaseEntity;

// The player car's probe for other cars. Each frame it tests the body box against the enemy
// and traffic layers and, on an overlap, casts a fan of rays from the body centre to find the
// nearest contact. An accepted hit tells the player car's components
// (OnPlayerCollideOtherCarInnerEventArgs) and the hit car (OnCollideByPlayerCarInnerEventArgs),
// and shoves a traffic car or an opponent aside (NpcCarCollideByPlayerEffect). A car still
// under such a push, like an enemy still under its ram effect, is not hit again until it ends;
// a traffic car being wrecked by an enemy slows the player but is neither told nor pushed.
// After any hit on a car, ignored ones included, the probe rests, so one ram is one hit.
//
// A car collider without CarColliderLink is a template error and throws GameLogicException
// naming the collider's object.
class PlayerCarCollideOtherCarHandle : public SpecificEntityComponentBase<PlayerCarEntity> {
public:
    // Rays in the fan, one every 18 degrees around the up axis.
    static constexpr int RayCount = 20;
    // Seconds the probe ignores every car after a hit on one.
    static constexpr float kValidCollideRestTime = 0.5f;

    static std::int32_t UniqueId() {
        static const std::int32_t id = UniqueIdGenerator::GetUniqueId();
        return id;
    }
    std::int32_t ID() const override { return UniqueId(); }
    std::int32_t Priority() const override { return EntityComponentPriority::Common; }

    // Whether the last probe accepted a hit; kept while the probe rests.
    bool IsCollideOtherCar() const { return isCollideOtherCar_; }
    // World point of the last accepted hit.
    const engine::Vector3& CollidePoint() const { return collidePoint_; }
    // The car of the last hit collider, accepted or not; null when its link names none.
    CarBaseEntity* CollideCar() const { return collideCar_; }
    // Length of each ray of the fan, world units: a quarter of the body's width plus length.
    float RaycastLength() const { return raycastLength_; }

    void OnComponentAttach() override;
    // Puts the body back where the steering and tilts left it, and returns the ray buffers.
    void OnComponentDetach() override;
    void OnEntityUpdate(float elapseSeconds, float realElapseSeconds) override;

private:
    // False when no ray of the fan hit a car; hit receives the nearest one.
    bool CastFan(engine::RaycastHit& hit);
    void HitCar(CarBaseEntity& car);

    float validCollideTimer_ = 0.0f;
    bool isCollideOtherCar_ = false;
    engine::Vector3 collidePoint_{0.0f};
    CarBaseEntity* collideCar_ = nullptr;
    engine::NativeArray<engine::RaycastCommand>* raycastCommands_ = nullptr;
    engine::NativeArray<engine::RaycastHit>* raycastHits_ = nullptr;
    float raycastLength_ = 0.0f;

    // Enough to know that some car overlaps; shared so no probe allocates.
    static inline std::array<engine::BoxCollider*, 5> overlapResults_{};
};

}  // namespace game
