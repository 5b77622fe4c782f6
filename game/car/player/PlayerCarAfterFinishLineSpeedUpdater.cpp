#include "game/car/player/PlayerCarAfterFinishLineSpeedUpdater.h"

#include "engine/math/Mathf.h"
#include "game/car/CarSpeedProperty.h"

namespace game {

void PlayerCarAfterFinishLineSpeedUpdater::OnComponentAttach() {
    PlayerCarForwardSpeedUpdater::OnComponentAttach();
    const float stopDuration = SpeedProperty().AfterFinishLineStopDuration();
    // A stop duration of 0 means standing at the first frame that has any time in it.
    decelerateSpeed_ =
        stopDuration > 0.0f ? RealForwardSpeed() / stopDuration : engine::Mathf::Infinity;
}

void PlayerCarAfterFinishLineSpeedUpdater::OnEntityUpdate(float elapseSeconds,
                                                          float realElapseSeconds) {
    // Kept apart from the product, which would be NaN for an endless rate in a paused frame.
    const float maxDelta = elapseSeconds > 0.0f ? decelerateSpeed_ * elapseSeconds : 0.0f;
    SetRealForwardSpeed(engine::Mathf::MoveTowards(RealForwardSpeed(), 0.0f, maxDelta));
}

}  // namespace game
