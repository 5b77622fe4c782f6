#pragma once

#include "game/kernel/SystemBase.h"

namespace game {

// The race clock: game time (slowed by slow motion) and wall time since the first touch.
class LevelTimerSystem : public SpecificSystemBase<LevelTimerSystem> {
public:
    float RacingSeconds() const { return racingSeconds_; }
    float RealRacingSeconds() const { return realRacingSeconds_; }
    bool TimerRunning() const { return timerRunning_; }

    void StartWatch();
    // The counters keep their values until the system goes.
    void StopWatch();
    void StopWatch(float& elapseSeconds, float& realElapseSeconds);

    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

private:
    bool timerRunning_ = false;
    float racingSeconds_ = 0.0f;
    float realRacingSeconds_ = 0.0f;
};

}  // namespace game
