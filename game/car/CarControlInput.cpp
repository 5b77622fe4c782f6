/*
 * Runs the pause down by elapseSeconds, ignoring real time, and resets target and pause together.
 */
#include "game/car/CarControlInput.h"

namespace game {

void CarControlInput::OnEntityUpdate(float elapseSeconds, float realElapseSeconds) {
    pauseControlTimer_ -= elapseSeconds;
}

void CarControlInput::Clear() {
    controlPositionX_ = 0.0f;
    pauseControlTimer_ = 0.0f;
}

}  // namespace game
