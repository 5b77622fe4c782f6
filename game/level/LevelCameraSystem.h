#pragma once

#include "engine/async/Task.h"
#include "game/core/SystemBase.h"

namespace game {

class LevelCameraEntity;

// Holds the level camera for one level; where it stands is the camera rig's work.
class LevelCameraSystem : public SpecificSystemBase<LevelCameraSystem> {
public:
    static constexpr const char* kCameraPath = "Camera/LevelCamera";

    LevelCameraEntity* CurrentCamera() const { return currentCamera_; }

    // A camera that cannot be shown fails the load with GameLogicException naming it.
    engine::Task<void> LoadAsync();
    void OnDisable() override;

private:
    LevelCameraEntity* currentCamera_ = nullptr;
};

}  // namespace game
