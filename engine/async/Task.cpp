/*
 * Decides where control goes when a task body ends, and lets its result be taken once.
 */
#include "engine/async/Task.h"

#include <stdexcept>

namespace engine::detail {

void TaskPromiseBase::Adopt(std::coroutine_handle<> self) noexcept {
    root_.handle = self;
    SchedulerAccess::Adopt(root_);
}

std::coroutine_handle<> TaskPromiseBase::Finish(std::coroutine_handle<> self) noexcept {
    if (!root_.IsLinked()) {
        // While RunFor is on the stack its done() check continues the awaiter, so resuming that
        // here would run it twice.
        if (runningForAwaiter_ || !continuation_) {
            return std::noop_coroutine();
        }
        return continuation_;
    }
    // Forgotten: nobody will look at the result, so free the frame and report what it threw.
    std::exception_ptr error = std::move(error_);
    // Also unlinks root_ from the scheduler's list; members are gone afterwards, hence the local
    // error.
    self.destroy();
    if (error) {
        SchedulerAccess::ReportUnobserved(std::move(error));
    }
    return std::noop_coroutine();
}

void TaskPromiseBase::BeginTakeResult() {
    if (resultTaken_) {
        throw std::logic_error("a Task's result was already taken; a task is awaited once");
    }
    // Set before the rethrow, so a failed task also counts as taken.
    resultTaken_ = true;
    if (error_) {
        std::rethrow_exception(error_);
    }
}

void ThrowEmptyTaskAwaited() {
    throw std::logic_error("awaited an empty Task");
}

}  // namespace engine::detail
