#pragma once

#include <array>
#include <cstdint>

#include "game/car/CarBaseEntity.h"
#include "game/entity/EntityComponentPriority.h"
#include "game/entity/TypedComponentBases.h"
#include "game/kernel/UniqueIdGenerator.h"

namespace engine {
class BoxCollider;
}

namespace game {

// Knocks away the dynamic road obstacles the car's body box touches: each one is handed the
// car's direction and speed from its velocity meter and flies off (and leaves the obstacle
// layer, so it is hit once). A car without a velocity meter knocks nothing.
//
// A collider on the obstacle layer without a rigid body is ignored; a rigid body without
// DynamicObstacle is a content error and throws GameLogicException naming the body's object.
// A body with several colliders in the box is hit once per collider.
class CarDynamicObstacleCollide : public SpecificEntityComponentBase<CarBaseEntity> {
public:
    static std::int32_t UniqueId() {
        static const std::int32_t id = UniqueIdGenerator::GetUniqueId();
        return id;
    }
    std::int32_t ID() const override { return UniqueId(); }
    std::int32_t Priority() const override { return EntityComponentPriority::Common; }

    // Throws the car's GameLogicException for a template without a body volume.
    void OnEntityUpdate(float elapseSeconds, float realElapseSeconds) override;

private:
    // Obstacles come in small clusters; ten at once is more than a car can touch, and one
    // buffer serves every car.
    static inline std::array<engine::BoxCollider*, 10> overlapResults_{};
};

}  // namespace game
