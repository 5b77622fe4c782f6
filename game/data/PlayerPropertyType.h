#pragma once

#include <cstdint>

namespace game {

// The player car's upgradeable properties. The values are stored and compared as numbers, so
// they never change.
enum class PlayerPropertyType : std::int32_t {
    Boost = 0,
    Damage = 1,
    Bonus = 2,
};

}  // namespace game
