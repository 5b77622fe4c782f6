#include "engine/async/AsyncScheduler.h"

#include <string>

#include "engine/core/ExceptionMessage.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

// Frame times are floats; without some slack a delay of exactly three 0.1 s frames would need a
// fourth frame because 3 * 0.1f falls a hair short of 0.3f.
constexpr double kDelayTolerance = 1e-5;

// With the causes nested in the error, so a load failure also says what was wrong.
void LogUnobservedException(std::exception_ptr error) {
    Log::Error("unobserved exception in a task: " + ExceptionMessage(error));
}

}  // namespace

namespace detail {

void ScheduledWait::Schedule(std::coroutine_handle<> waiter) noexcept {
    handle = waiter;
    SchedulerAccess::Schedule(*this);
}

void SchedulerAccess::Schedule(ScheduledWait& wait) noexcept {
    AsyncScheduler::Instance().waiting_.PushBack(wait);
}

void SchedulerAccess::Adopt(ResumeNode& root) noexcept {
    AsyncScheduler::Instance().forgotten_.PushBack(root);
}

void SchedulerAccess::ReportUnobserved(std::exception_ptr error) noexcept {
    // A copy, so a handler that replaces itself is not destroyed while it runs.
    const AsyncScheduler::ExceptionHandler handler = AsyncScheduler::Instance().unobservedHandler_;
    if (!handler) {
        LogUnobservedException(error);
        return;
    }
    try {
        handler(error);
    } catch (...) {
        // A throwing handler must not take the main loop down with it.
        LogUnobservedException(std::current_exception());
    }
}

}  // namespace detail

AsyncScheduler& AsyncScheduler::Instance() {
    static AsyncScheduler instance;
    return instance;
}

void AsyncScheduler::Step() {
    if (stepping_) {
        return;
    }
    stepping_ = true;
    // Nodes unlink themselves when their frame dies, so a continuation that destroys other
    // waiting tasks simply takes them out of these lists.
    detail::AsyncList<detail::ScheduledWait> due;
    detail::AsyncList<detail::ScheduledWait> stillWaiting;
    due.SpliceBack(waiting_);
    while (detail::ScheduledWait* wait = due.PopFront()) {
        if (wait->Poll()) {
            wait->handle.resume();
        } else {
            stillWaiting.PushBack(*wait);
        }
    }
    // Older waits stay ahead of those that began during this step.
    stillWaiting.SpliceBack(waiting_);
    waiting_.SpliceBack(stillWaiting);
    stepping_ = false;
}

void AsyncScheduler::Shutdown() {
    // Destroying a root frame destroys the tasks it awaits, whose waits unlink themselves.
    while (detail::ResumeNode* root = forgotten_.PopFront()) {
        root->handle.destroy();
    }
    waiting_.Clear();
}

std::size_t AsyncScheduler::PendingCount() const {
    return forgotten_.Size();
}

void AsyncScheduler::SetUnobservedExceptionHandler(ExceptionHandler handler) {
    Instance().unobservedHandler_ = std::move(handler);
}

void WaitUntilAwaitable::await_resume() const {
    if (error_) {
        std::rethrow_exception(error_);
    }
}

bool WaitUntilAwaitable::Poll() noexcept {
    try {
        return predicate_();
    } catch (...) {
        error_ = std::current_exception();
        return true;
    }
}

DelayAwaitable::DelayAwaitable(float seconds, bool unscaled) noexcept
    : remaining_(seconds > 0.0f ? seconds : 0.0), unscaled_(unscaled) {}

bool DelayAwaitable::Poll() noexcept {
    remaining_ -= unscaled_ ? Time::UnscaledDeltaTime() : Time::DeltaTime();
    return remaining_ <= kDelayTolerance;
}

}  // namespace engine
