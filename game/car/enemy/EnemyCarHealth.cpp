#include "game/car/enemy/EnemyCarHealth.h"

#include <algorithm>

#include "game/car/EnemyDamageProperty.h"
#include "game/car/LevelCarSystem.h"
#include "game/car/PlayerCarEntity.h"
#include "game/car/PlayerCarSetting.h"
#include "game/car/enemy/EnemyCarCrashHandler.h"
#include "game/data/GameDataSystem.h"
#include "game/data/LevelTable.h"
#include "game/events/PlayerCarCollideEvents.h"

namespace game {

float EnemyCarHealth::HealthDecreaseEachCollide(float base, float compareFactor, float upFactor,
                                                int damageLevel, int upgradesThisLevel,
                                                int requiredLevel) {
    // Levels bought for this level count with their own factor; a player below the level's
    // requirement does no less than the base damage.
    const int levelsAboveRequirement = std::max(damageLevel - upgradesThisLevel - requiredLevel, 0);
    return base + compareFactor * static_cast<float>(levelsAboveRequirement) +
           upFactor * static_cast<float>(upgradesThisLevel);
}

void EnemyCarHealth::OnComponentAttach() {
    SpecificEntityComponentBase::OnComponentAttach();
    // First, so the detach finds it even when a missing level table stops this attach.
    SubscribeInnerEvent(OnCollideByPlayerCarInnerEventArgs::UniqueId(),
                        EventHandler::Create<&EnemyCarHealth::OnCollideByPlayerCar>(this));
    const GameDataSystem* data = GameDataSystem::Get();
    const int currentLevel = data != nullptr ? data->CurrentLevel() : 1;
    const LevelTable::Value& row = LevelTable::GetValueOrClampToMaxIdValue(currentLevel);
    maxHealth_ = static_cast<float>(row.EnemyCarHealth());
    health_ = maxHealth_;
    const LevelCarSystem* cars = LevelCarSystem::Get();
    const PlayerCarEntity* player = cars != nullptr ? cars->PlayerCar() : nullptr;
    if (player != nullptr) {
        const EnemyDamageProperty& damage = player->PlayerCarSetting().DamageProperty();
        currentLevelHealthDecreaseEachCollide_ = HealthDecreaseEachCollide(
            damage.HealthDecreaseEachCollide(), damage.HealthDecreaseLevelCompareIncreaseFactor(),
            damage.HealthDecreaseLevelUpIncreaseFactor(), data != nullptr ? data->DamageLevel() : 0,
            data != nullptr ? data->DamageUpgradeCountInCurrentLevel() : 0,
            row.DamageRequireLevel());
    } else {
        // Without a player nobody rams; the record's base damage keeps the numbers sane.
        currentLevelHealthDecreaseEachCollide_ = EnemyDamageProperty().HealthDecreaseEachCollide();
    }
}

void EnemyCarHealth::OnComponentDetach() {
    UnSubscribeInnerEvent(OnCollideByPlayerCarInnerEventArgs::UniqueId(),
                          EventHandler::Create<&EnemyCarHealth::OnCollideByPlayerCar>(this));
    SpecificEntityComponentBase::OnComponentDetach();
}

void EnemyCarHealth::OnCollideByPlayerCar(void* sender, framework::GameEventArgs& e) {
    if (health_ <= 0.0f) {
        // Crashed already; its collider is off, so this only guards a second handler call.
        return;
    }
    health_ -= currentLevelHealthDecreaseEachCollide_;
    if (health_ <= 0.0f) {
        health_ = 0.0f;
        AddEntityComponent(new EnemyCarCrashHandler());
    }
}

}  // namespace game
