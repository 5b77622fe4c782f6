/*
 * Accumulates per-frame game and real time while running; starting always resets both counters, so
 * a stopped clock cannot be resumed.
 */
#include "game/level/LevelTimerSystem.h"

namespace game {

void LevelTimerSystem::StartWatch() {
    timerRunning_ = true;
    racingSeconds_ = 0.0f;
    realRacingSeconds_ = 0.0f;
}

void LevelTimerSystem::StopWatch() {
    timerRunning_ = false;
}

void LevelTimerSystem::StopWatch(float& elapseSeconds, float& realElapseSeconds) {
    // Stopped first, so the values handed out are final.
    StopWatch();
    elapseSeconds = racingSeconds_;
    realElapseSeconds = realRacingSeconds_;
}

void LevelTimerSystem::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    if (timerRunning_) {
        racingSeconds_ += elapseSeconds;
        realRacingSeconds_ += realElapseSeconds;
    }
}

}  // namespace game
