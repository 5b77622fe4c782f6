#pragma once

#include "framework/event/GameEventArgs.h"
#include "game/car/player/PlayerCarForwardSpeedUpdater.h"

namespace game {

// The speed during the race: the cruising speed, a faster pull towards the chase point while
// the car is behind it, and the boost speed while an acceleration strip's boost runs. A
// collision during a boost holds the speed where the collision left it for a while.
class PlayerCarInRaceForwardSpeedUpdater : public PlayerCarForwardSpeedUpdater {
public:
    // Within this distance behind the chase point the car counts as having caught it.
    static constexpr float kChasePositionTolerance = 0.005f;

    // True while the car is being pulled up to the chase point.
    bool InChaseStatus() const { return inChaseStatus_; }
    // True while a collision keeps a running boost from raising the speed.
    bool ShouldSpeedUpDisabled() const { return shouldSpeedUpDisabled_; }

    void OnComponentAttach() override;
    void OnComponentDetach() override;
    void OnEntityUpdate(float elapseSeconds, float realElapseSeconds) override;

private:
    void OnCarCollide(void* sender, framework::GameEventArgs& e);
    EventHandler CollideHandler();

    bool inChaseStatus_ = false;
    bool carCollideTrigger_ = false;
    float speedUpDisabledTimeCount_ = 0.0f;
    bool shouldSpeedUpDisabled_ = false;
};

}  // namespace game
