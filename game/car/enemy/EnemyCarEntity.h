#pragma once

#include <tuple>

#include "engine/assets/Record.h"
#include "game/car/CarBaseEntity.h"
#include "game/car/enemy/EnemyCarSetting.h"
#include "game/entity/SettingAssetReference.h"

namespace engine {
class Animator;
class ParticleSystem;
}  // namespace engine

namespace game {

// An enemy car of a chase level, driven by its road content element. Its sideways movement
// and steering come from its EnemyCarSetting.
class EnemyCarEntity : public CarBaseEntity {
public:
    // The record of the template's settings asset, read on first use (init reads it already);
    // throws GameLogicException naming the asset and the car when it cannot be had.
    const game::EnemyCarSetting& EnemyCarSetting() const;
    // Plays the crash animation; kept disabled until the car crashes.
    engine::Animator* Animator() const { return animator_; }
    // Played when the player rams the car.
    engine::ParticleSystem* CollideByPlayerFx() const { return collideByPlayerFx_; }
    // Played when the car crashes.
    engine::ParticleSystem* CrashFx() const { return crashFx_; }

    float ReachSidePositionMaxDuration() const override;
    float SideSpeedStartDecelerateDistance() const override;
    const CarSteerProperty& SteerProperty() const override;

    static constexpr auto Fields() {
        using S = EnemyCarEntity;
        return std::tuple_cat(
            CarBaseFields(),
            std::make_tuple(engine::Field("enemyCarSetting", &S::enemyCarSetting_),
                            engine::Field("animator", &S::animator_),
                            engine::Field("collideByPlayerFx", &S::collideByPlayerFx_),
                            engine::Field("crashFx", &S::crashFx_)));
    }

    // Reads the settings record now, so the first init finds it kept.
    void OnWarm() override;

protected:
    // A new car starts with its animator off and no ram burst showing.
    void OnInit(void* userData) override;

private:
    SettingAssetReference<game::EnemyCarSetting> enemyCarSetting_;
    engine::Animator* animator_ = nullptr;
    engine::ParticleSystem* collideByPlayerFx_ = nullptr;
    engine::ParticleSystem* crashFx_ = nullptr;
};

}  // namespace game
