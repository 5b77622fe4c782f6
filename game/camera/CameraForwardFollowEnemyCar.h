#pragma once

#include "game/camera/CameraForwardFollow.h"
#include "game/camera/FollowedEnemyCar.h"

namespace game {

class EnemyCarEntity;

// While an enemy car crashes: keeps the camera behind the crashing car instead of the player.
// The distance the camera had when this follow took over is kept at first and closed over
// time to the crash-follow distance, on real time so the slow motion does not slow it. Once
// the car is gone the camera stays where it was.
class CameraForwardFollowEnemyCar : public CameraForwardFollow {
public:
    // Null follows nothing: the camera holds its Z.
    explicit CameraForwardFollowEnemyCar(EnemyCarEntity* enemyCar);

    // The followed car while it is shown, else null.
    EnemyCarEntity* EnemyCar() { return enemyCar_.Get(); }
    // How far the car is ahead of the camera along Z.
    float OffsetZAwayFromEnemyCar() const { return offsetZAwayFromEnemyCar_; }

    void OnComponentAttach() override;
    void OnEntityLateUpdate(float elapseSeconds, float realElapseSeconds) override;

private:
    FollowedEnemyCar enemyCar_;
    float offsetZAwayFromEnemyCar_ = 0.0f;
};

}  // namespace game
