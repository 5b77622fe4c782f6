#pragma once

#include <cstdint>

#include "framework/event/GameEventArgs.h"
#include "game/car/enemy/EnemyCarEntity.h"
#include "game/entity/EntityComponentPriority.h"
#include "game/entity/TypedComponentBases.h"
#include "game/kernel/UniqueIdGenerator.h"

namespace game {

class CarPlayerInfoCollector;
class PlayerCarEntity;

// Chase statistics of one enemy car, in the levels the game setting lists in chaseLevel: how
// long the chase ran before the player first came within chaseDistance, and each ram with the
// time since the previous one. The player's counters live on its CarPlayerInfoCollector.
class EnemyCarInfoCollector : public SpecificEntityComponentBase<EnemyCarEntity> {
public:
    static std::int32_t UniqueId() {
        static const std::int32_t id = UniqueIdGenerator::GetUniqueId();
        return id;
    }
    std::int32_t ID() const override { return UniqueId(); }
    std::int32_t Priority() const override { return EntityComponentPriority::Common; }

    // Seconds the enemy stayed at least chaseDistance ahead, until that was reported.
    float ChaseTime() const { return chaseTime_; }
    bool IsChaseTime() const { return isChaseTime_; }

    void OnComponentAttach() override;
    void OnComponentDetach() override;
    void OnEntityUpdate(float elapseSeconds, float realElapseSeconds) override;

private:
    void OnCollideByPlayerCar(void* sender, framework::GameEventArgs& e);
    // Looked up on each use: the evaluation takes the player's statistics off the car while
    // the enemy cars are still there.
    CarPlayerInfoCollector* PlayerInfoCollector() const;

    PlayerCarEntity* playerCarEntity_ = nullptr;
    float chaseDistance_ = 0.0f;
    float chaseTime_ = 0.0f;
    bool isChaseTime_ = false;
};

}  // namespace game
