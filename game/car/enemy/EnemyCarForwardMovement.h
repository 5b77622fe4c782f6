#pragma once

#include <cstdint>

#include "game/car/enemy/EnemyCarEntity.h"
#include "game/entity/EntityComponentPriority.h"
#include "game/entity/TypedComponentBases.h"
#include "game/kernel/UniqueIdGenerator.h"

namespace game {

// Moves the enemy car along +Z by its current speed stage's speed; without a stage it stands.
class EnemyCarForwardMovement : public SpecificEntityComponentBase<EnemyCarEntity> {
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
