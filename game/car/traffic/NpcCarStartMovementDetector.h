#pragma once

#include <cstdint>

#include "game/car/traffic/NpcCarEntity.h"
#include "game/entity/EntityComponentPriority.h"
#include "game/entity/TypedComponentBases.h"
#include "game/kernel/UniqueIdGenerator.h"

namespace game {

// A parked traffic car waiting for the player. Once the car is at most its setting's
// DistanceToPlayerToStartMove ahead of the player (a player who has passed it counts too), it
// hands over to NpcCarForwardMovement and leaves. Without a player car it keeps waiting.
class NpcCarStartMovementDetector : public SpecificEntityComponentBase<NpcCarEntity> {
public:
    static std::int32_t UniqueId() {
        static const std::int32_t id = UniqueIdGenerator::GetUniqueId();
        return id;
    }
    std::int32_t ID() const override { return UniqueId(); }
    std::int32_t Priority() const override { return EntityComponentPriority::Common; }

    void OnEntityUpdate(float elapseSeconds, float realElapseSeconds) override;
};

}  // namespace game
