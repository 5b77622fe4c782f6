#pragma once

#include "game/camera/CameraForwardFollow.h"

namespace game {

// Keeps the camera the follow distance behind the player's chase point rather than the car,
// so the camera rides steadily through collisions and boosts. Whatever distance the camera
// had when this follow took over is kept at first and closed over time at the crash-return
// rate, on real time.
class CameraForwardFollowChasePoint : public CameraForwardFollow {
public:
    // How far the camera still is from its place behind the chase point, along Z.
    float ZOffsetAwayFromChasePoint() const { return zOffsetAwayFromChasePoint_; }

    // Throws GameLogicException "未找到PlayerCarChasePositionEvaluate" when the player car has
    // no chase point; the camera is then left without a forward follow.
    void OnComponentAttach() override;
    void OnEntityLateUpdate(float elapseSeconds, float realElapseSeconds) override;

private:
    float zOffsetAwayFromChasePoint_ = 0.0f;
};

}  // namespace game
