/*
 * Hands out consecutive ids from one process-wide counter, starting at 0.
 */
#include "game/kernel/UniqueIdGenerator.h"

namespace game {
namespace {
std::int32_t id = 0;
}

std::int32_t UniqueIdGenerator::GetUniqueId() {
    return id++;
}

}  // namespace game
