#pragma once

#include "game/car/player/PlayerCarForwardSpeedUpdater.h"

namespace game {

// The start of a normal level: ramps the speed up from standstill to the cruising speed, then
// hands the car over to the in-race updater and its chase point, and the level camera over to
// following that chase point, all in the frame the cruising speed is reached.
class PlayerCarStartBoostForwardSpeedUpdater : public PlayerCarForwardSpeedUpdater {
public:
    void OnEntityUpdate(float elapseSeconds, float realElapseSeconds) override;

private:
    void HandOver();
};

}  // namespace game
