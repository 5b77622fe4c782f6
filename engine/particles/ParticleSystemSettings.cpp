/*
 * Resolves authored ranges to single values; widening a constant shifts later draws in seeded
 * runs.
 */
#include "engine/particles/ParticleSystemSettings.h"

#include "engine/core/Random.h"

namespace engine {

float MinMaxFloat::Pick() const {
    return min == max ? min : Random::Range(min, max);
}

Color MinMaxColor::Pick() const {
    // The blend is unclamped, so staying between the bounds relies on a 0 to 1 factor.
    return min == max ? min : Color::LerpUnclamped(min, max, Random::Value());
}

}  // namespace engine
