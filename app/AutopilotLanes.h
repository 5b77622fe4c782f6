#pragma once

#include <limits>
#include <span>

namespace app {

// What the autopilot sees down one lane, as distances ahead of the car (infinity: nothing).
struct LaneView {
    static constexpr float kNothing = std::numeric_limits<float>::infinity();

    // The nearest thing that would stop the car: a barrier, a crate, traffic.
    float obstacleAhead = kNothing;
    // The nearest boost strip.
    float boostAhead = kNothing;
    // The nearest car worth ramming (an enemy in a chase).
    float targetAhead = kNothing;
};

// The lane a careful player would steer for: far from obstacles, towards boost strips and
// enemy cars that can be reached before an obstacle, and no lane change without a reason.
class AutopilotLanes {
public:
    // How far ahead the lanes are judged.
    static constexpr float kLookahead = 120.0f;
    // A lane has to be this much better than the current one before the autopilot moves.
    static constexpr float kChangeMargin = 6.0f;
    // Each lane crossed costs this much, so near lanes win ties.
    static constexpr float kCostPerLane = 3.0f;

    // The chosen lane index; currentLane when lanes is empty or currentLane is the best.
    static int ChooseLane(std::span<const LaneView> lanes, int currentLane);
    // How good a lane is on its own, before the cost of getting there.
    static float Score(const LaneView& lane);
};

}  // namespace app
