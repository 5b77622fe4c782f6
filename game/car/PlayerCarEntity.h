#pragma once

#include <tuple>
#include <vector>

#include "engine/assets/Record.h"
#include "game/car/CarBaseEntity.h"
#include "game/car/ICarCollideEffect.h"
#include "game/car/PlayerCarSetting.h"
#include "game/entity/SettingAssetReference.h"

namespace engine {
class ParticleSystem;
}

namespace game {

// The player's car. Its sideways movement and steering come from its PlayerCarSetting.
class PlayerCarEntity : public CarBaseEntity, public ICarCollideEffect {
public:
    // The record of the template's settings asset, read on first use (init reads it already);
    // throws GameLogicException naming the asset and the car when it cannot be had.
    const game::PlayerCarSetting& PlayerCarSetting() const;
    // The burst played at collision points; null when the template has none.
    engine::ParticleSystem* CollideFx() const override { return collideFx_; }
    // The boost effects.
    const std::vector<engine::ParticleSystem*>& SpeedUpFxs() const { return speedUpFxs_; }

    float ReachSidePositionMaxDuration() const override;
    float SideSpeedStartDecelerateDistance() const override;
    const CarSteerProperty& SteerProperty() const override;

    static constexpr auto Fields() {
        using S = PlayerCarEntity;
        return std::tuple_cat(
            CarBaseFields(),
            std::make_tuple(engine::Field("playerCarSetting", &S::playerCarSetting_),
                            engine::Field("collideFx", &S::collideFx_),
                            engine::Field("speedUpFxs", &S::speedUpFxs_)));
    }

protected:
    void OnInit(void* userData) override;
    // A reused car must not show a collision burst left from its last run.
    void OnShow(void* userData) override;

private:
    SettingAssetReference<game::PlayerCarSetting> playerCarSetting_;
    engine::ParticleSystem* collideFx_ = nullptr;
    std::vector<engine::ParticleSystem*> speedUpFxs_;
};

}  // namespace game
