/*
 * Hands out -1, -2, -3 and so on, atomically, so concurrent callers get different ids.
 */
#include "framework/event/FrameworkEventId.h"

#include <atomic>

namespace framework {

int NextFrameworkEventId() {
    static std::atomic<int> next{-1};
    return next--;
}

}  // namespace framework
