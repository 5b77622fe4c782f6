#pragma once

#include <coroutine>
#include <cstddef>
#include <exception>
#include <functional>

#include "engine/async/AsyncList.h"

namespace engine {

namespace detail {

// A coroutine parked in a list until something resumes (or drops) it.
struct ResumeNode : AsyncListNode {
    std::coroutine_handle<> handle;
};

// A wait the scheduler polls once per Step. Lives inside the awaiting coroutine's frame.
class ScheduledWait : public ResumeNode {
public:
    // True when the waiting coroutine should resume now. Called once per Step.
    virtual bool Poll() noexcept = 0;

protected:
    ScheduledWait() = default;
    ~ScheduledWait() = default;
    void Schedule(std::coroutine_handle<> waiter) noexcept;
};

// The hooks tasks and awaitables use; not for game code.
struct SchedulerAccess {
    static void Schedule(ScheduledWait& wait) noexcept;
    // The scheduler takes ownership of a forgotten task's frame.
    static void Adopt(ResumeNode& root) noexcept;
    static void ReportUnobserved(std::exception_ptr error) noexcept;
};

}  // namespace detail

// Runs coroutine continuations on the main thread: the main loop calls Step() once per frame,
// after the per-frame updates. It also owns the frames of forgotten tasks.
class AsyncScheduler {
public:
    using ExceptionHandler = std::function<void(std::exception_ptr)>;

    static AsyncScheduler& Instance();

    AsyncScheduler(const AsyncScheduler&) = delete;
    AsyncScheduler& operator=(const AsyncScheduler&) = delete;

    // Resumes, in the order they began waiting, the coroutines whose wait is over. Only waits
    // that began before this call are looked at: a continuation that waits again inside Step
    // is first looked at by the next Step. A nested call (from inside a task) does nothing.
    void Step();

    // Destroys every forgotten task that has not finished, together with the tasks it awaits,
    // without running any of their continuations. The scheduler stays usable afterwards. Call
    // it from the main loop, never from inside a task, and before the systems those tasks use
    // go away.
    void Shutdown();

    // Forgotten tasks that have started and not yet finished.
    std::size_t PendingCount() const;

    // Receives exceptions that escape forgotten tasks, so a lost error never stops the game.
    // The default logs "unobserved exception in a task: <what>"; an empty function restores it.
    static void SetUnobservedExceptionHandler(ExceptionHandler handler);

private:
    friend struct detail::SchedulerAccess;

    AsyncScheduler() = default;
    ~AsyncScheduler() = default;

    detail::AsyncList<detail::ScheduledWait> waiting_;
    detail::AsyncList<detail::ResumeNode> forgotten_;
    ExceptionHandler unobservedHandler_;
    bool stepping_ = false;
};

// co_await NextFrame(): resumes at the next Step.
class NextFrameAwaitable final : public detail::ScheduledWait {
public:
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> waiter) noexcept { Schedule(waiter); }
    void await_resume() const noexcept {}

private:
    bool Poll() noexcept override { return true; }
};

// GCC 12 destroys a lambda temporary written inside the co_await expression twice, so a
// predicate whose captures have destructors (a shared_ptr, a std::string) must be held in a
// named awaitable first:  auto ready = WaitUntil(predicate); co_await ready;
// co_await WaitUntil(predicate): the predicate is checked when awaited, and if it already holds
// the coroutine goes on without suspending; otherwise it is checked once per Step and the
// coroutine resumes in the first Step that finds it true. An exception thrown by the predicate
// is rethrown in the awaiting coroutine.
class WaitUntilAwaitable final : public detail::ScheduledWait {
public:
    explicit WaitUntilAwaitable(std::function<bool()> predicate)
        : predicate_(std::move(predicate)) {}

    bool await_ready() { return predicate_(); }
    void await_suspend(std::coroutine_handle<> waiter) noexcept { Schedule(waiter); }
    void await_resume() const;

private:
    bool Poll() noexcept override;

    std::function<bool()> predicate_;
    std::exception_ptr error_;
};

// co_await Delay(seconds, unscaled): each Step after the wait began adds Time::DeltaTime() (or
// Time::UnscaledDeltaTime()) and the coroutine resumes once the sum reaches seconds. Scaled
// delays stand still at time scale 0. A delay of 0 (or less) resumes at the next Step, even
// when paused, so a loop over Delay(interval) always yields once per frame.
class DelayAwaitable final : public detail::ScheduledWait {
public:
    DelayAwaitable(float seconds, bool unscaled) noexcept;

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> waiter) noexcept { Schedule(waiter); }
    void await_resume() const noexcept {}

private:
    bool Poll() noexcept override;

    double remaining_;
    bool unscaled_;
};

inline NextFrameAwaitable NextFrame() noexcept {
    return {};
}

inline WaitUntilAwaitable WaitUntil(std::function<bool()> predicate) {
    return WaitUntilAwaitable(std::move(predicate));
}

inline DelayAwaitable Delay(float seconds, bool unscaled = false) noexcept {
    return DelayAwaitable(seconds, unscaled);
}

}  // namespace engine
