#include "game/car/player/PlayerCarUpgradeEffect.h"

#include <algorithm>

#include "engine/math/AnimationCurve.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/data/GameSetting.h"
#include "game/data/SettingUtility.h"

namespace game {

float PlayerCarUpgradeEffect::Duration() {
    // Worked out on each call: the setting is read-only once loaded, and tests swap it.
    const GameSetting* setting = SettingUtility::GameSetting();
    if (setting == nullptr) {
        return 0.0f;
    }
    float duration = 0.0f;
    for (const engine::Keyframe& key : setting->UpgradeCarHeightCurve().Keys()) {
        duration = std::max(duration, key.time);
    }
    return duration;
}

void PlayerCarUpgradeEffect::TryAddEffect(PlayerCarEntity* car) {
    if (car == nullptr) {
        return;
    }
    auto* effect = car->GetComponent<PlayerCarUpgradeEffect>(UniqueId());
    if (effect != nullptr) {
        effect->nitrogenTimer_ = Duration();
    } else {
        effect = new PlayerCarUpgradeEffect();
        effect->nitrogenTimer_ = Duration();
        car->AddComponent(effect);
    }
    // A car that is not shown keeps the effect detached; there is nothing to play then.
    if (effect->Available()) {
        effect->Play();
    }
}

void PlayerCarUpgradeEffect::Play() {
    nitrogenTimer_ = 0.0f;
    for (engine::ParticleSystem* fx : OwnerEntityType()->SpeedUpFxs()) {
        if (fx != nullptr && fx->GetGameObject().ActiveInHierarchy()) {
            fx->Play(true);
        }
    }
}

void PlayerCarUpgradeEffect::OnComponentAttach() {
    SpecificEntityComponentBase::OnComponentAttach();
    playerCarOriginPosition_ = OwnerEntityType()->CachedTransform()->Position();
}

void PlayerCarUpgradeEffect::OnComponentDetach() {
    PlayerCarEntity* car = OwnerEntityType();
    // A car being destroyed has lost its child objects, the effects among them, already.
    if (car->GetGameObject().IsDestroying()) {
        SpecificEntityComponentBase::OnComponentDetach();
        return;
    }
    for (engine::ParticleSystem* fx : car->SpeedUpFxs()) {
        if (fx != nullptr) {
            fx->Stop(true, engine::ParticleStopBehavior::StopEmittingAndClear);
        }
    }
    car->CachedTransform()->SetPosition(playerCarOriginPosition_);
    SpecificEntityComponentBase::OnComponentDetach();
}

void PlayerCarUpgradeEffect::OnEntityUpdate(float elapseSeconds, float realElapseSeconds) {
    nitrogenTimer_ += elapseSeconds;
    const float duration = Duration();
    if (nitrogenTimer_ >= duration) {
        RemoveSelf();
        return;
    }
    // Duration is above 0 here, so the setting is loaded.
    const float height =
        SettingUtility::GameSetting()->UpgradeCarHeightCurve().Evaluate(nitrogenTimer_);
    OwnerEntityType()->CachedTransform()->SetPosition(playerCarOriginPosition_ +
                                                      engine::Vector3(0.0f, height, 0.0f));
}

}  // namespace game
