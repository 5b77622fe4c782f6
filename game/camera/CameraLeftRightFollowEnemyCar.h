#pragma once

#include "game/camera/CameraLeftRightFollow.h"
#include "game/camera/FollowedEnemyCar.h"

namespace game {

class EnemyCarEntity;

// While an enemy car crashes: slides the camera over the crashing car's line, without any
// yaw, on real time so the slow motion does not slow it. Once the car is gone the camera
// keeps its offset.
class CameraLeftRightFollowEnemyCar : public CameraLeftRightFollow {
public:
    // Null follows nothing: the camera keeps its offset.
    explicit CameraLeftRightFollowEnemyCar(EnemyCarEntity* enemyCar);

    // The followed car while it is shown, else null.
    EnemyCarEntity* EnemyCar() { return enemyCar_.Get(); }

    // Nothing without a player car or a road.
    void OnEntityLateUpdate(float elapseSeconds, float realElapseSeconds) override;

private:
    FollowedEnemyCar enemyCar_;
};

}  // namespace game
