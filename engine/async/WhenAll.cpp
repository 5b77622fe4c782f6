/*
 * Awaits a list of void tasks together, then rethrows the first failure in list order.
 */
#include "engine/async/WhenAll.h"

namespace engine {
namespace {

Task<void> WhenAllVoidVector(std::vector<Task<void>> tasks) {
    detail::WhenAllLatch latch(tasks.size());
    std::vector<detail::WhenAllSlot<void>> slots(tasks.size());
    // Declared last, so runners die before the slots and latch they point to.
    std::vector<detail::WhenAllRunner> runners = detail::StartWhenAllRunners(tasks, slots, latch);
    co_await latch;
    detail::RethrowFirst(slots);
}

}  // namespace

Task<void> WhenAll(std::vector<Task<void>> tasks) {
    return WhenAllVoidVector(std::move(tasks));
}

}  // namespace engine
