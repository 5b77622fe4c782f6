#pragma once

#include <cstdint>

#include "framework/event/GameEventArgs.h"
#include "game/car/enemy/EnemyCarEntity.h"
#include "game/entity/EntityComponentPriority.h"
#include "game/entity/TypedComponentBases.h"
#include "game/kernel/UniqueIdGenerator.h"

namespace game {

// An enemy car's health for one level: the level table's EnemyCarHealth, less a fixed damage
// per ram that grows with the player's Damage upgrades. At 0 the car crashes.
class EnemyCarHealth : public SpecificEntityComponentBase<EnemyCarEntity> {
public:
    static std::int32_t UniqueId() {
        static const std::int32_t id = UniqueIdGenerator::GetUniqueId();
        return id;
    }
    std::int32_t ID() const override { return UniqueId(); }
    std::int32_t Priority() const override { return EntityComponentPriority::Common; }

    float Health() const { return health_; }
    float MaxHealth() const { return maxHealth_; }
    // Health over the level's full health; 0 for a car without health.
    float HealthPercent() const { return maxHealth_ > 0.0f ? health_ / maxHealth_ : 0.0f; }
    // What each ram takes, fixed when the component attaches.
    float CurrentLevelHealthDecreaseEachCollide() const {
        return currentLevelHealthDecreaseEachCollide_;
    }

    // The damage of one ram: base + compareFactor × the Damage levels above the level's
    // requirement (never below 0) + upFactor × the levels bought for this level.
    static float HealthDecreaseEachCollide(float base, float compareFactor, float upFactor,
                                           int damageLevel, int upgradesThisLevel,
                                           int requiredLevel);

    void OnComponentAttach() override;
    void OnComponentDetach() override;

private:
    void OnCollideByPlayerCar(void* sender, framework::GameEventArgs& e);

    float health_ = 0.0f;
    float maxHealth_ = 0.0f;
    float currentLevelHealthDecreaseEachCollide_ = 0.0f;
};

}  // namespace game
