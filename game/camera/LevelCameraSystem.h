#pragma once

#include "engine/async/Task.h"
#include "game/car/player/PlayerCarCameraLink.h"
#include "game/kernel/SystemBase.h"

namespace game {

class CameraNormalFollowProperty;
class LevelCameraEntity;

// Holds the level camera for one level; where it stands is the camera rig's work. While
// registered it is the player car's link to the camera (PlayerCarCameraLink).
class LevelCameraSystem : public SpecificSystemBase<LevelCameraSystem>,
                          public IPlayerCarCameraLink {
public:
    static constexpr const char* kCameraPath = "Camera/LevelCamera";

    ~LevelCameraSystem() override;

    LevelCameraEntity* CurrentCamera() const { return currentCamera_; }

    // The current camera's normal-follow settings; null without a camera.
    const CameraNormalFollowProperty* NormalFollowProperty() const override;
    // Adds the after-finish follow to the current camera; nothing without a camera.
    void OnPlayerCarReachFinishLine() override;

    // A camera that cannot be shown fails the load with GameLogicException naming it.
    engine::Task<void> LoadAsync();
    void OnEnable() override;
    void OnDisable() override;

private:
    LevelCameraEntity* currentCamera_ = nullptr;
};

}  // namespace game
