/*
 * Works out how long a boost lasts in the current level and applies it to the car as a temporary
 * component. The duration is a static shared by all instances, so SetCurrentLevelAccelerationTime
 * has to run before the first TryAddEffect; until then it is 0 and a new effect ends on its first
 * update.
 */
#include "game/car/player/PlayerCarAccelerationEffect.h"

#include <algorithm>

#include "engine/particles/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "game/car/CarSpeedProperty.h"
#include "game/car/LevelCarSystem.h"
#include "game/data/GameDataSystem.h"
#include "game/data/LevelTable.h"

namespace game {

void PlayerCarAccelerationEffect::SetCurrentLevelAccelerationTime() {
    LevelCarSystem* cars = LevelCarSystem::Get();
    PlayerCarEntity* car = cars != nullptr ? cars->PlayerCar() : nullptr;
    GameDataSystem* data = GameDataSystem::Get();
    if (car == nullptr || data == nullptr) {
        return;
    }
    const CarSpeedProperty& speed = car->PlayerCarSetting().SpeedProperty();
    const int boostLevel = data->BoostLevel();
    const int upgradesThisLevel = data->BoostUpgradeCountInCurrentLevel();
    const int requiredLevel =
        LevelTable::GetValueOrClampToMaxIdValue(data->CurrentLevel()).BoostRequireLevel();
    // Levels bought for this level count with their own factor, so they are left out of the
    // comparison with the requirement; a player far below it loses only so much time.
    const int levelsAboveRequirement = std::max(boostLevel - upgradesThisLevel - requiredLevel,
                                                -speed.AccelerationMaxDecreaseLevel());
    // With boost level 7, 2 of those levels bought now, requirement 8 and a maximum decrease of 2,
    // the difference 7 - 2 - 8 = -3 is raised to -2. A base of 3 seconds with factors 0.5 and 0.25
    // then gives 3 - 1 + 0.5 = 2.5 seconds, unless the upper limit is lower.
    currentLevelBoostDuration_ = std::min(
        speed.AccelerationAreaEffectDuration() +
            speed.AccelerationLevelCompareIncreaseFactor() *
                static_cast<float>(levelsAboveRequirement) +
            speed.AccelerationBoostLevelUpIncreaseFactor() * static_cast<float>(upgradesThisLevel),
        speed.AccelerationAreaEffectDurationUpLimit());
}

void PlayerCarAccelerationEffect::TryAddEffect(PlayerCarEntity* car) {
    if (car == nullptr) {
        return;
    }
    // Refilling the running effect keeps a single one on the car and does not start its particles
    // again.
    if (auto* running = car->GetComponent<PlayerCarAccelerationEffect>(UniqueId())) {
        running->SetRemainedSeconds(currentLevelBoostDuration_);
        return;
    }
    auto* effect = new PlayerCarAccelerationEffect();
    effect->SetRemainedSeconds(currentLevelBoostDuration_);
    car->AddComponent(effect);
}

void PlayerCarAccelerationEffect::OnComponentAttach() {
    SpecificEntityComponentBase::OnComponentAttach();
    const std::vector<engine::ParticleSystem*>& fxs = OwnerEntityType()->SpeedUpFxs();
    // The whole list is checked before the first Play, so a null entry at its end does not leave
    // earlier effects running.
    if (std::find(fxs.begin(), fxs.end(), nullptr) != fxs.end()) {
        RemoveSelf();
        return;
    }
    for (engine::ParticleSystem* fx : fxs) {
        fx->Play(true);
    }
}

void PlayerCarAccelerationEffect::OnComponentDetach() {
    PlayerCarEntity* car = OwnerEntityType();
    // A car being destroyed has lost its child objects, the effects among them, already.
    if (car->GetGameObject().IsDestroying()) {
        SpecificEntityComponentBase::OnComponentDetach();
        return;
    }
    for (engine::ParticleSystem* fx : car->SpeedUpFxs()) {
        // A list with a null entry can get here, because attach removes the component in exactly
        // that case.
        if (fx != nullptr) {
            // Particles already out finish their lives; only the emission ends.
            fx->Stop(true, engine::ParticleStopBehavior::StopEmitting);
        }
    }
    SpecificEntityComponentBase::OnComponentDetach();
}

void PlayerCarAccelerationEffect::OnEntityUpdate(float elapseSeconds, float realElapseSeconds) {
    remainedSeconds_ -= elapseSeconds;
    // The boost ends on the first update at or past its duration, so it can overrun by part of a
    // frame.
    if (remainedSeconds_ <= 0.0f) {
        RemoveSelf();
    }
}

}  // namespace game
