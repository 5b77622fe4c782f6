#pragma once

#include <cstdint>

#include "game/car/PlayerCarEntity.h"
#include "game/entity/TypedComponentBases.h"
#include "game/kernel/UniqueIdGenerator.h"

namespace game {

// Keeps the player car's target X within half the road width of the road's centre line at
// X = 0. Only the target is clamped, not the car's extent, so the body may overhang the edge.
// It is added after the control input, so within a frame the drag lands first and is clamped
// before the side movement reads the target; it runs in paused frames too.
class PlayerCarPreventOutOfRoad : public SpecificEntityComponentBase<PlayerCarEntity> {
public:
    static std::int32_t UniqueId() {
        static const std::int32_t id = UniqueIdGenerator::GetUniqueId();
        return id;
    }
    std::int32_t ID() const override { return UniqueId(); }

    // Throws GameLogicException when the road setting is not loaded and there is a target to
    // clamp.
    void OnEntityUpdate(float elapseSeconds, float realElapseSeconds) override;
};

}  // namespace game
