#include "app/AutopilotLanes.h"

#include <algorithm>
#include <cstdlib>

namespace app {

float AutopilotLanes::Score(const LaneView& lane) {
    const float clear = std::min(lane.obstacleAhead, kLookahead);
    float score = clear;
    // A strip or an enemy only counts when the car gets there before it hits something.
    if (lane.boostAhead < lane.obstacleAhead && lane.boostAhead < kLookahead) {
        score += 25.0f;
    }
    if (lane.targetAhead < lane.obstacleAhead && lane.targetAhead < kLookahead) {
        score += 40.0f;
    }
    return score;
}

int AutopilotLanes::ChooseLane(std::span<const LaneView> lanes, int currentLane) {
    if (lanes.empty()) {
        return currentLane;
    }
    const int count = static_cast<int>(lanes.size());
    const int current = std::clamp(currentLane, 0, count - 1);
    const float currentScore = Score(lanes[static_cast<std::size_t>(current)]);
    int best = current;
    float bestScore = currentScore;
    for (int i = 0; i < count; ++i) {
        if (i == current) {
            continue;
        }
        // Lanes between here and there must not be blocked right in front of the car.
        const int step = i > current ? 1 : -1;
        bool passable = true;
        for (int between = current + step; between != i; between += step) {
            if (lanes[static_cast<std::size_t>(between)].obstacleAhead < 12.0f) {
                passable = false;
                break;
            }
        }
        if (!passable) {
            continue;
        }
        const float score = Score(lanes[static_cast<std::size_t>(i)]) -
                            kCostPerLane * static_cast<float>(std::abs(i - current));
        if (score > bestScore + (best == current ? kChangeMargin : 0.0f)) {
            best = i;
            bestScore = score;
        }
    }
    return best;
}

}  // namespace app
