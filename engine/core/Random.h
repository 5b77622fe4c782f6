#pragma once

#include <cstdint>

#include "engine/math/MathTypes.h"

namespace engine {

// The one process-wide random source, so a run repeats exactly for a given seed. Draws are
// built from raw std::mt19937 output with our own arithmetic (the standard distributions'
// algorithms differ between libraries). Not thread-safe: gameplay draws on the main thread.
class Random {
public:
    static constexpr std::uint32_t kDefaultSeed = 0;

    // Restarts the sequence; the process starts as if InitState(kDefaultSeed) had been called.
    static void InitState(std::uint32_t seed);

    // Uniform in [0, 1], both ends included (2^24 evenly spaced values).
    static float Value();
    // Uniform between min and max, both ends included. The bounds may come in either order.
    static float Range(float min, float max);
    // Uniform integer in [min, max], both ends included. If min > max the bounds are swapped.
    static int Range(int min, int max);
    // Uniform point in the unit disc (magnitude <= 1).
    static Vector2 InsideUnitCircle();
    // Uniform direction (magnitude 1).
    static Vector3 OnUnitSphere();

private:
    Random() = delete;
};

}  // namespace engine
