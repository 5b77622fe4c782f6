/*
 * Runs the knock a rammed enemy car takes by swapping its components for a limited time. Attaching
 * replaces the speed stage and the normal steering with their ram versions, and moves the sideways
 * target. Updates only count the time down and then remove the component. Detaching puts the
 * normal speed stage and steering back, so the return to normal driving hangs on removal, not on
 * the timer itself.
 */
#include "game/car/enemy/EnemyCarBeenCollideByPlayerEffect.h"

#include <algorithm>

#include "engine/math/Mathf.h"
#include "engine/math/Vec3.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Transform.h"
#include "game/car/CarControlInput.h"
#include "game/car/CarSteerAngleControl.h"
#include "game/car/PlayerCarEntity.h"
#include "game/car/enemy/EnemyCarCollideByPlayerSteerAngleControl.h"
#include "game/car/enemy/EnemyCarForwardSpeedUpdater.h"
#include "game/data/RoadSetting.h"
#include "game/data/SettingUtility.h"

namespace game {

void EnemyCarBeenCollideByPlayerEffect::OnComponentAttach() {
    SpecificEntityComponentBase::OnComponentAttach();
    EnemyCarEntity* car = OwnerEntityType();
    const EnemyCarCollideByPlayerProperty& ram = car->EnemyCarSetting().CollideByPlayerProperty();
    remainedTimer_ = ram.EffectDuration();

    // The speed stages are found under this one id, so the old stage goes before the ram stage is
    // added.
    car->RemoveComponent(EnemyCarForwardSpeedUpdater::UniqueId());
    car->RemoveComponent(EnemyCarCollideByPlayerSteerAngleControl::UniqueId());
    car->AddComponent(new EnemyCarBeenCollideForwardSpeedUpdater());

    float yaw = 0.0f;
    if (const auto* steer =
            car->GetComponent<CarSteerAngleControl>(CarSteerAngleControl::UniqueId())) {
        // Read before the steering is removed below, so that the swing can start from the yaw the
        // body already has; without steering it starts at 0.
        yaw = steer->SteerAngle();
    }
    car->RemoveComponent(CarSteerAngleControl::UniqueId());

    const engine::Vector3 enemy = car->CachedTransform()->Position();
    const engine::Vector3 player =
        playerCarEntity_ != nullptr ? playerCarEntity_->CachedTransform()->Position() : enemy;
    // Normalize answers zero for two cars on one spot: a ram with no direction knocks nothing.
    const engine::Vector3 d = engine::Vec3::Normalize(enemy - player);
    car->AddComponent(new EnemyCarCollideByPlayerSteerAngleControl(yaw, d));

    if (auto* input = car->GetComponent<CarControlInput>(CarControlInput::UniqueId())) {
        const float reference = ram.MAXSideDeviateDistanceCorrespondCollideAngle();
        const float angle = EnemyCarCollideByPlayerSteerAngleControl::CollideAngle(d);
        // With a reference of 30 degrees, an angle of 15 gives 0.5, and a SideDeviateMaxDistance
        // of 4 then shifts the target by 2 units. Angles past the reference count as 1, and a
        // reference of 0 or less gives the full shift without dividing.
        const float share = reference > 0.0f ? engine::Mathf::Clamp01(angle / reference) : 1.0f;
        const float side = EnemyCarCollideByPlayerSteerAngleControl::CollideSide(d);
        const RoadSetting* road = SettingUtility::RoadSetting();
        // A road 12 units wide limits the target to -6..6; with no road setting the infinite
        // bounds leave it unlimited.
        const float half = road != nullptr ? road->RoadWidth() / 2.0f : engine::Mathf::Infinity;
        input->SetControlPositionX(
            std::clamp(enemy.x + share * ram.SideDeviateMaxDistance() * side, -half, half));
    }
    if (engine::ParticleSystem* fx = car->CollideByPlayerFx()) {
        fx->Play(true);
    }
}

void EnemyCarBeenCollideByPlayerEffect::OnEntityUpdate(float elapseSeconds,
                                                       float realElapseSeconds) {
    remainedTimer_ -= elapseSeconds;
    if (remainedTimer_ <= 0.0f) {
        RemoveSelf();
    }
}

void EnemyCarBeenCollideByPlayerEffect::OnComponentDetach() {
    EnemyCarEntity* car = OwnerEntityType();
    // A car being destroyed gets no new components on its way out.
    if (!car->GetGameObject().IsDestroying()) {
        float speed = 0.0f;
        if (const auto* stage = car->GetComponent<EnemyCarForwardSpeedUpdater>(
                EnemyCarForwardSpeedUpdater::UniqueId())) {
            // The speed has to be taken before the stage is removed, so the normal stage carries
            // on from it; with no stage it starts from 0.
            speed = stage->CurrentForwardSpeed();
        }
        car->RemoveComponent(EnemyCarForwardSpeedUpdater::UniqueId());
        car->AddComponent(new EnemyCarNormalForwardSpeedUpdater(speed));
        car->RemoveComponent(EnemyCarCollideByPlayerSteerAngleControl::UniqueId());
        car->AddComponent(new CarSteerAngleControl());
    }
    // The base detach comes last because the steps above still work through the owner.
    SpecificEntityComponentBase::OnComponentDetach();
}

}  // namespace game
