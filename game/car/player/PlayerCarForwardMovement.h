#pragma once

#include <cstdint>

#include "game/car/PlayerCarEntity.h"
#include "game/entity/EntityComponentPriority.h"
#include "game/entity/TypedComponentBases.h"
#include "game/kernel/UniqueIdGenerator.h"

namespace game {

// Moves the player car along world +Z at its updater's RealForwardSpeed. With a chase point the
// car is never left more than MAXBehindChasePositionDistance behind it, whatever its speed.
class PlayerCarForwardMovement : public SpecificEntityComponentBase<PlayerCarEntity> {
public:
    static std::int32_t UniqueId() {
        static const std::int32_t id = UniqueIdGenerator::GetUniqueId();
        return id;
    }
    std::int32_t ID() const override { return UniqueId(); }
    std::int32_t Priority() const override { return EntityComponentPriority::Movement; }

    void OnEntityUpdate(float elapseSeconds, float realElapseSeconds) override;
};

}  // namespace game
