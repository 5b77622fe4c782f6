#pragma once

#include <cstddef>
#include <vector>

namespace game {

// Lanes a shared lane-distance buffer holds without growing; every road has fewer.
inline constexpr std::size_t kLaneScratchCapacity = 16;

// An empty lane-distance buffer with room for every road's lanes, made at start-up, so the
// first path finding of a level (an enemy starting to dodge traffic) does not grow it.
inline std::vector<float> MakeLaneScratch() {
    std::vector<float> distances;
    distances.reserve(kLaneScratchCapacity);
    return distances;
}

}  // namespace game
