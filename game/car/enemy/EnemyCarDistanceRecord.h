#pragma once

#include <cstdint>
#include <vector>

#include "game/car/enemy/EnemyCarEntity.h"
#include "game/entity/EntityComponentPriority.h"
#include "game/entity/TypedComponentBases.h"
#include "game/kernel/UniqueIdGenerator.h"

namespace game {

class PlayerCarEntity;

// On the time-stop level: the first time the player comes within timeStopDistanceToEnemy of
// an enemy car, the game stands still (time scale 0) and OnEnemyCarTimeStopTipEventArgs asks
// for the tip screen; every enemy then drops its record, so the tip comes once per level.
class EnemyCarDistanceRecord : public SpecificEntityComponentBase<EnemyCarEntity> {
public:
    static std::int32_t UniqueId() {
        static const std::int32_t id = UniqueIdGenerator::GetUniqueId();
        return id;
    }
    std::int32_t ID() const override { return UniqueId(); }
    std::int32_t Priority() const override { return EntityComponentPriority::Common; }

    // World units ahead of the player.
    float ChaseDistance() const { return chaseDistance_; }

    void OnComponentAttach() override;
    void OnComponentDetach() override;
    void OnEntityUpdate(float elapseSeconds, float realElapseSeconds) override;

private:
    PlayerCarEntity* playerCarEntity_ = nullptr;
    float chaseDistance_ = 0.0f;

    // Every attached record, so the one that fires can take the others away.
    static inline std::vector<EnemyCarDistanceRecord*> attached_;
    // The copy of attached_ walked while they detach; it keeps room for all of them, made
    // when they attach, so the time stop allocates nothing.
    static inline std::vector<EnemyCarDistanceRecord*> detaching_;
};

}  // namespace game
