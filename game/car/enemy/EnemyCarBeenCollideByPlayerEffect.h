#pragma once

#include <cstdint>

#include "engine/math/MathTypes.h"
#include "game/car/enemy/EnemyCarEntity.h"
#include "game/entity/EntityComponentPriority.h"
#include "game/entity/TypedComponentBases.h"
#include "game/kernel/UniqueIdGenerator.h"

namespace game {

class PlayerCarEntity;

// What a ram does to an enemy car that still has health, for effectDuration seconds: a burst
// of speed, a knock sideways away from the player, a swing of the body. While it lasts the
// car cannot be rammed again and its own steering does not overwrite the knocked target. When
// it ends the car drives on in its normal speed stage with its normal steering.
class EnemyCarBeenCollideByPlayerEffect : public SpecificEntityComponentBase<EnemyCarEntity> {
public:
    static std::int32_t UniqueId() {
        static const std::int32_t id = UniqueIdGenerator::GetUniqueId();
        return id;
    }
    std::int32_t ID() const override { return UniqueId(); }
    std::int32_t Priority() const override { return EntityComponentPriority::Common; }

    // collidePoint: the world point of the ram as the player's probe found it.
    EnemyCarBeenCollideByPlayerEffect(const engine::Vector3& collidePoint,
                                      PlayerCarEntity* playerCarEntity)
        : playerCarEntity_(playerCarEntity), collidePoint_(collidePoint) {}

    const engine::Vector3& CollidePoint() const { return collidePoint_; }
    // Seconds left.
    float RemainedTimer() const { return remainedTimer_; }

    void OnComponentAttach() override;
    void OnComponentDetach() override;
    void OnEntityUpdate(float elapseSeconds, float realElapseSeconds) override;

private:
    PlayerCarEntity* playerCarEntity_ = nullptr;
    engine::Vector3 collidePoint_{0.0f};
    float remainedTimer_ = 0.0f;
};

}  // namespace game
