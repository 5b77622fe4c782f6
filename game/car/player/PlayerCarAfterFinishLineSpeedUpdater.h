#pragma once

#include "game/car/player/PlayerCarForwardSpeedUpdater.h"

namespace game {

// Past the finish line: brakes linearly from the speed handed over to a standstill in the
// car's AfterFinishLineStopDuration. Copy the previous updater's speeds in before adding it.
class PlayerCarAfterFinishLineSpeedUpdater : public PlayerCarForwardSpeedUpdater {
public:
    // Units per second squared, fixed when it attaches.
    float DecelerateSpeed() const { return decelerateSpeed_; }

    void OnComponentAttach() override;
    void OnEntityUpdate(float elapseSeconds, float realElapseSeconds) override;

private:
    float decelerateSpeed_ = 0.0f;
};

}  // namespace game
