#pragma once

#include <array>
#include <cstdint>

#include "game/car/PlayerCarEntity.h"
#include "game/entity/EntityComponentPriority.h"
#include "game/entity/TypedComponentBases.h"
#include "game/kernel/UniqueIdGenerator.h"

namespace engine {
class BoxCollider;
}

namespace game {

// Finds the acceleration strip under the player car's body box each frame and takes it: the
// strip's object is switched off so it cannot be taken twice, the boost starts (or restarts),
// and OnCollideAccelerationAreaInnerEventArgs goes to the car's own components, then
// OnCollideAccelerationAreaGlobalEventArgs to the hub.
//
// A collider on the strip layer without AccelerationAreaElementColliderLink, or with a link
// that has no owner, is a content error and throws GameLogicException naming the collider's
// object.
class PlayerCarAccelerationAreaDetector : public SpecificEntityComponentBase<PlayerCarEntity> {
public:
    static std::int32_t UniqueId() {
        static const std::int32_t id = UniqueIdGenerator::GetUniqueId();
        return id;
    }
    std::int32_t ID() const override { return UniqueId(); }
    std::int32_t Priority() const override { return EntityComponentPriority::Common; }

    void OnEntityUpdate(float elapseSeconds, float realElapseSeconds) override;

private:
    // One strip a frame is plenty, and one buffer serves every car.
    static inline std::array<engine::BoxCollider*, 1> overlapResults_{};
};

}  // namespace game
