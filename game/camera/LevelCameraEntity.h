#pragma once

#include <tuple>

#include "engine/assets/Record.h"
#include "game/data/CameraSetting.h"
#include "game/entity/GameEntityLogic.h"
#include "game/entity/SettingAssetReference.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

namespace game {

class PlayerCarEntity;

// The camera entity of a level. It follows the player car set as its target; its follow
// behaviour is made of late-updating components added as the level goes on.
class LevelCameraEntity : public GameEntityLogic {
public:
    // The record of the template's settings asset, read on first use (init reads it already);
    // throws GameLogicException naming the asset and the camera when it cannot be had.
    const game::CameraSetting& CameraSetting() const;
    engine::Camera* Camera() const { return camera_; }
    PlayerCarEntity* TargetPlayerCar() const { return targetPlayerCar_; }
    // The target car's root, or null without a target.
    engine::Transform* Target() const;
    // Null clears the target.
    void SetTarget(PlayerCarEntity* playerCar) { targetPlayerCar_ = playerCar; }

    // The target is set by the level, not by the template.
    static constexpr auto Fields() {
        using S = LevelCameraEntity;
        return std::make_tuple(engine::Field("cameraSetting", &S::cameraSetting_),
                               engine::Field("camera", &S::camera_));
    }

protected:
    void OnInit(void* userData) override;

private:
    SettingAssetReference<game::CameraSetting> cameraSetting_;
    engine::Camera* camera_ = nullptr;
    PlayerCarEntity* targetPlayerCar_ = nullptr;
};

}  // namespace game
