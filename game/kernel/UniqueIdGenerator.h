#pragma once

#include <cstdint>

namespace game {

// The one source of class-wide identifiers for systems, events, components and UI forms.
// Ids are handed out in first-use order and never stored, so they may differ between runs.
class UniqueIdGenerator {
public:
    static std::int32_t GetUniqueId();

private:
    UniqueIdGenerator() = delete;
};

}  // namespace game
