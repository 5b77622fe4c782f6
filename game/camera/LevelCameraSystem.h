#pragma once

#include "engine/async/Task.h"
#include "game/kernel/SystemBase.h"

namespace game {

class CameraNormalFollowProperty;
class LevelCameraEntity;

// Holds the level camera for one level; where it stands is the camera rig's work.
class LevelCameraSystem : public SpecificSystemBase<LevelCameraSystem> {
public:
    static constexpr const char* kCameraPath = "Camera/LevelCamera";

    // Also tells the player car's chase point where the camera's follow settings are.
    LevelCameraSystem();

    LevelCameraEntity* CurrentCamera() const { return currentCamera_; }
    // The current camera's normal-follow settings; null without a registered system or camera.
    static const CameraNormalFollowProperty* CurrentNormalFollowProperty();

    // A camera that cannot be shown fails the load with GameLogicException naming it.
    engine::Task<void> LoadAsync();
    void OnDisable() override;

private:
    LevelCameraEntity* currentCamera_ = nullptr;
};

}  // namespace game
