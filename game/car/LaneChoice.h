#pragma once

#include <cstddef>
#include <cstdlib>
#include <span>

namespace game {

// The lane nearest to current with more room ahead than current has (distances per lane, in
// world units; 0 or less is out of reach); -1 when there is none. Walking up from lane 0 and
// replacing only on a strictly nearer lane gives ties to the lower index.
inline int NearestLaneWithMoreRoom(std::span<const float> distances, int current) {
    const float currentDistance = distances[static_cast<std::size_t>(current)];
    int best = -1;
    for (int i = 0; i < static_cast<int>(distances.size()); ++i) {
        if (distances[static_cast<std::size_t>(i)] > currentDistance &&
            (best < 0 || std::abs(i - current) < std::abs(best - current))) {
            best = i;
        }
    }
    return best;
}

}  // namespace game
