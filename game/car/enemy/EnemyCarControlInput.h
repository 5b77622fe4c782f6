#pragma once

#include <cstdint>

#include "game/car/CarControlInput.h"
#include "game/entity/EntityComponentPriority.h"

namespace game {

class EnemyCarEntity;

// An enemy car's steering: each frame the target X is the one its path finder chose
// (EnemyCarPathFinderCommonProperty::TargetPositionX). While the player's ram knocks the car
// aside (EnemyCarBeenCollideByPlayerEffect) the effect sets the target itself, and this input
// leaves it alone. A car without the lane state keeps its target.
class EnemyCarControlInput : public CarControlInput {
public:
    // After the path finder has chosen this frame's lane, before the side movement reads the
    // target.
    std::int32_t Priority() const override { return EntityComponentPriority::BeforeMovement; }

    // Null when the owner is some other kind of car; the target then stays as it is.
    EnemyCarEntity* OwnerCarEntity() const { return ownerCarEntity_; }

    void OnComponentAttach() override;
    void OnEntityUpdate(float elapseSeconds, float realElapseSeconds) override;

    void Clear() override;

private:
    EnemyCarEntity* ownerCarEntity_ = nullptr;
};

}  // namespace game
