#pragma once

#include <tuple>

#include "engine/assets/Record.h"
#include "game/car/CarBaseEntity.h"
#include "game/car/ICollideByPlayerPushEffect.h"
#include "game/car/traffic/NpcCarSetting.h"
#include "game/entity/SettingAssetReference.h"

namespace engine {
class Animator;
}

namespace game {

// A traffic car: parked until the player comes near, then driving straight on in its lane.
// Its sideways movement, steering and push come from its NpcCarSetting.
class NpcCarEntity : public CarBaseEntity, public ICollideByPlayerPushEffect {
public:
    // The record of the template's settings asset, read on first use (init reads it already);
    // throws GameLogicException naming the asset and the car when it cannot be had.
    const game::NpcCarSetting& NpcCarSetting() const;
    // Plays the wreck animation; kept disabled until an enemy wrecks the car.
    engine::Animator* Animator() const { return animator_; }
    // Cruising speed, world units per second.
    float ForwardSpeed() const { return forwardSpeed_; }

    engine::Transform* BodyRoot() const override { return CarBaseEntity::BodyRoot(); }
    const NpcCarCollideParameter& CollideParameter() const override;

    float ReachSidePositionMaxDuration() const override;
    float SideSpeedStartDecelerateDistance() const override;
    const CarSteerProperty& SteerProperty() const override;

    static constexpr auto Fields() {
        using S = NpcCarEntity;
        return std::tuple_cat(CarBaseFields(),
                              std::make_tuple(engine::Field("npcCarSetting", &S::npcCarSetting_),
                                              engine::Field("animator", &S::animator_),
                                              engine::Field("forwardSpeed", &S::forwardSpeed_)));
    }

    // Reads the settings record now, so the first init finds it kept.
    void OnWarm() override;

protected:
    void OnInit(void* userData) override;
    // A reused car drives again: animator off and the body straight after a wreck or a push.
    void OnShow(void* userData) override;

private:
    SettingAssetReference<game::NpcCarSetting> npcCarSetting_;
    engine::Animator* animator_ = nullptr;
    float forwardSpeed_ = 10.0f;
};

}  // namespace game
