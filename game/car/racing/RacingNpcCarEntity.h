#pragma once

#include <tuple>

#include "engine/assets/Record.h"
#include "game/car/CarBaseEntity.h"
#include "game/car/ICollideByPlayerPushEffect.h"
#include "game/car/racing/RacingNpcCarSetting.h"
#include "game/entity/SettingAssetReference.h"

namespace engine {
class ParticleSystem;
}

namespace game {

// A computer opponent of a normal level. Its sideways movement, steering and push come from
// its RacingNpcCarSetting; the race start gives it the components that drive it
// (RacingNpcCarElement).
class RacingNpcCarEntity : public CarBaseEntity, public ICollideByPlayerPushEffect {
public:
    // The record of the template's settings asset, read on first use (init reads it already);
    // throws GameLogicException naming the asset and the car when it cannot be had.
    const game::RacingNpcCarSetting& RacingNpcCarSetting() const;
    // The lead over the player, world units, from which on the start phase keeps pace with the
    // player instead of driving its start speed.
    float StartTryAheadPlayerDistance() const { return startTryAheadPlayerDistance_; }
    // Played, children included, when the player rams the car; null when the template has none.
    engine::ParticleSystem* CollideFx() const { return collideFx_; }

    engine::Transform* BodyRoot() const override { return CarBaseEntity::BodyRoot(); }
    const NpcCarCollideParameter& CollideParameter() const override;

    float ReachSidePositionMaxDuration() const override;
    float SideSpeedStartDecelerateDistance() const override;
    const CarSteerProperty& SteerProperty() const override;

    static constexpr auto Fields() {
        using S = RacingNpcCarEntity;
        return std::tuple_cat(
            CarBaseFields(),
            std::make_tuple(
                engine::Field("racingNpcCarSetting", &S::racingNpcCarSetting_),
                engine::Field("startTryAheadPlayerDistance", &S::startTryAheadPlayerDistance_),
                engine::Field("collideFx", &S::collideFx_)));
    }

    // Reads the settings record now, so the first init finds it kept.
    void OnWarm() override;

protected:
    void OnInit(void* userData) override;
    // A reused car must not show a ram burst left from its last run.
    void OnShow(void* userData) override;

private:
    SettingAssetReference<game::RacingNpcCarSetting> racingNpcCarSetting_;
    float startTryAheadPlayerDistance_ = 100.0f;
    engine::ParticleSystem* collideFx_ = nullptr;
};

}  // namespace game
