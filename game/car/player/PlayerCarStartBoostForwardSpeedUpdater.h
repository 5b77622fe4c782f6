#pragma once

#include <functional>
#include <utility>

#include "game/car/player/PlayerCarForwardSpeedUpdater.h"

namespace game {

class LevelCameraEntity;

// The start of a normal level: ramps the speed up from standstill to the cruising speed, then
// hands the car over to the in-race updater and its chase point, and the level camera over to
// following that chase point, all in the frame the cruising speed is reached.
class PlayerCarStartBoostForwardSpeedUpdater : public PlayerCarForwardSpeedUpdater {
public:
    // Moves the level camera's forward follow over to the chase point. The camera rig owns those
    // components, so it registers the switch; while none is set the camera is left as it is.
    using CameraSwitch = std::function<void(LevelCameraEntity& camera)>;
    static void SetCameraChasePointSwitch(CameraSwitch cameraSwitch) {
        cameraChasePointSwitch_ = std::move(cameraSwitch);
    }

    void OnEntityUpdate(float elapseSeconds, float realElapseSeconds) override;

private:
    void HandOver();

    static inline CameraSwitch cameraChasePointSwitch_;
};

}  // namespace game
