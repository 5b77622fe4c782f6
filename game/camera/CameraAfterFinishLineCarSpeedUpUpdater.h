#pragma once

#include "game/camera/CameraCarSpeedUpUpdater.h"

namespace game {

// Past the finish line: once no boost runs, the drop and the pitch relax at the after-finish
// rate while the forward shift stays, so the braking car keeps the distance it had.
class CameraAfterFinishLineCarSpeedUpUpdater : public CameraCarSpeedUpUpdater {
public:
    void OnEntityLateUpdate(float elapseSeconds, float realElapseSeconds) override;
};

}  // namespace game
