#pragma once

#include <cstdint>

namespace framework {

// The rules of an event pool, as combinable flags.
enum class EventPoolMode : std::uint8_t {
    Default = 0,                // one handler per id; an event without handler is an error
    AllowNoHandler = 1,         // an event without handler is not an error
    AllowMultiHandler = 2,      // several handlers per id
    AllowDuplicateHandler = 4,  // the same handler may be subscribed twice for one id
};

constexpr EventPoolMode operator|(EventPoolMode a, EventPoolMode b) {
    return static_cast<EventPoolMode>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
constexpr bool HasFlag(EventPoolMode mode, EventPoolMode flag) {
    return (static_cast<std::uint8_t>(mode) & static_cast<std::uint8_t>(flag)) != 0;
}

}  // namespace framework
