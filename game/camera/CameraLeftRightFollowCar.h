#pragma once

#include "game/camera/CameraLeftRightFollow.h"

namespace game {

// Leans the camera towards the side of the road the player car is on, and turns it a little
// towards the car, both blended in at the sideways follow rate.
class CameraLeftRightFollowCar : public CameraLeftRightFollow {
public:
    // Yaw in degrees.
    float CameraRotateYInRoadMiddle() const { return cameraRotateYInRoadMiddle_; }

    void OnEntityLateUpdate(float elapseSeconds, float realElapseSeconds) override;

private:
    float cameraRotateYInRoadMiddle_ = 0.0f;
};

}  // namespace game
