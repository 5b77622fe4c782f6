/*
 * Forwards the draw to engine::Random, which the header therefore need not include.
 */
#include "game/utility/RangeFloat.h"

#include "engine/core/Random.h"

namespace game {

float RangeFloat::RandomValue() const {
    return engine::Random::Range(min, max);
}

}  // namespace game
