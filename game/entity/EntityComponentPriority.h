#pragma once

#include <cstdint>

namespace game {

// Update ranks of entity components; lower values update first. The gaps around each stage
// let a component run just before or after the stage it depends on.
class EntityComponentPriority {
public:
    static constexpr std::int32_t Common = 0;
    static constexpr std::int32_t BeforeSpeedUpdater = 1;
    static constexpr std::int32_t SpeedUpdater = 2;
    static constexpr std::int32_t AfterSpeedUpdater = 3;
    static constexpr std::int32_t BeforeMovement = 4;
    static constexpr std::int32_t Movement = 5;
    static constexpr std::int32_t AfterMovement = 6;
    static constexpr std::int32_t BeforeBodyControl = 7;
    static constexpr std::int32_t BodyControl = 8;
    static constexpr std::int32_t AfterBodyControl = 9;
    static constexpr std::int32_t AfterEverything = 10;

private:
    EntityComponentPriority() = delete;
};

}  // namespace game
