#pragma once

#include <cstdint>

#include "game/car/racing/RacingNpcCarEntity.h"
#include "game/entity/EntityComponentPriority.h"
#include "game/entity/TypedComponentBases.h"
#include "game/kernel/UniqueIdGenerator.h"

namespace game {

// Moves the racing opponent along world forward by its speed phase's speed; without a phase it
// stands.
class RacingNpcCarForwardMovement : public SpecificEntityComponentBase<RacingNpcCarEntity> {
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
