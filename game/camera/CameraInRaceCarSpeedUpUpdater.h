#pragma once

#include "game/camera/CameraCarSpeedUpUpdater.h"

namespace game {

// During the race: once a boost has run for the delay time the camera drops, moves forward
// and flattens its pitch at the in-race blend rate, and blends back when the boost ends. A
// boost shorter than the delay leaves the camera alone. The offsets only move while the camera
// has a crash camera and it is not running: the crash camera drives the drop meanwhile.
class CameraInRaceCarSpeedUpUpdater : public CameraCarSpeedUpUpdater {
public:
    // Seconds the running boost has lasted; 0 without one.
    float TimeCountFromSpeedUp() const { return timeCountFromSpeedUp_; }

    void OnEntityLateUpdate(float elapseSeconds, float realElapseSeconds) override;

private:
    float timeCountFromSpeedUp_ = 0.0f;
};

}  // namespace game
