#pragma once

#include <tuple>

#include "engine/assets/Record.h"

namespace game {

// A closed range of floats that settings records use for values drawn at random.
struct RangeFloat {
    float min = 0.0f;
    float max = 0.0f;

    constexpr RangeFloat() = default;
    constexpr RangeFloat(float min, float max) : min(min), max(max) {}

    // Uniform in [min, max] from the engine's seeded random source.
    float RandomValue() const;

    static constexpr auto Fields() {
        return std::make_tuple(engine::Field("min", &RangeFloat::min),
                               engine::Field("max", &RangeFloat::max));
    }
};

}  // namespace game
