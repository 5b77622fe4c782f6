#pragma once

namespace game {

// Where the crash camera is in its run: zooming in and slowing the game down, holding the
// slow motion on the crashing car, or handing back to the player car.
enum class CrashedCameraBehaviourPeriod {
    None = 0,
    In = 1,
    Maintain = 2,
    Out = 3,
};

}  // namespace game
