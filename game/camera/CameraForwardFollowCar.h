#pragma once

#include "game/camera/CameraForwardFollow.h"

namespace game {

// Keeps the camera a fixed distance along Z from the target car, for as long as the car
// drives forward.
class CameraForwardFollowCar : public CameraForwardFollow {
public:
    // Camera Z minus target Z; set it before attaching.
    float InitOffsetZ() const { return initOffsetZ_; }
    void SetInitOffsetZ(float value) { initOffsetZ_ = value; }

    void OnEntityLateUpdate(float elapseSeconds, float realElapseSeconds) override;

private:
    float initOffsetZ_ = 0.0f;
};

}  // namespace game
