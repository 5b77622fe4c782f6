#pragma once

#include <concepts>
#include <coroutine>
#include <cstddef>
#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

#include "engine/async/AsyncScheduler.h"
#include "engine/core/RecyclingPool.h"

namespace engine {

template <typename T = void>
class Task;

namespace detail {

[[noreturn]] void ThrowEmptyTaskAwaited();

class TaskPromiseBase {
public:
    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        template <typename Promise>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> self) noexcept {
            return self.promise().Finish(self);
        }
        void await_resume() const noexcept {}
    };

    // Frames come and go with every await chain during play, so they recycle their memory by
    // size like other small objects (RecyclingPool; larger frames use the heap).
    static void* operator new(std::size_t size) { return RecyclingPool::Allocate(size); }
    static void operator delete(void* frame, std::size_t size) noexcept {
        RecyclingPool::Free(frame, size);
    }

    // Lazy: nothing runs until the task is awaited or forgotten.
    std::suspend_always initial_suspend() const noexcept { return {}; }
    FinalAwaiter final_suspend() const noexcept { return {}; }
    void unhandled_exception() noexcept { error_ = std::current_exception(); }

    // Runs the body for an awaiter, from its await_suspend. True when the body suspended: the
    // awaiter stays suspended and the body's end hands control back to it. False when the body
    // already finished: the awaiter carries on without suspending. Finishing in place instead of
    // through a transfer keeps long runs of synchronous awaits off the stack in builds where
    // the compiler does not turn symmetric transfer into a tail call (GCC without optimisation).
    bool RunFor(std::coroutine_handle<> self, std::coroutine_handle<> awaiter) noexcept {
        continuation_ = awaiter;
        runningForAwaiter_ = true;
        self.resume();
        runningForAwaiter_ = false;
        return !self.done();
    }
    // Hands the frame to the scheduler, which frees it when the task finishes or at Shutdown.
    void Adopt(std::coroutine_handle<> self) noexcept;
    // Where control goes once the body is over: back into RunFor if it is still on the stack,
    // else to the awaiter (symmetric transfer), or, for a forgotten task, nowhere after the
    // frame has freed itself.
    std::coroutine_handle<> Finish(std::coroutine_handle<> self) noexcept;

protected:
    // Throws std::logic_error when the result was already taken; rethrows the body's exception.
    void BeginTakeResult();

private:
    std::coroutine_handle<> continuation_;
    std::exception_ptr error_;
    ResumeNode root_;
    bool runningForAwaiter_ = false;
    bool resultTaken_ = false;
};

template <typename T>
class TaskPromise final : public TaskPromiseBase {
public:
    Task<T> get_return_object() noexcept;

    template <typename U = T>
    requires std::convertible_to<U&&, T>
    void return_value(U&& value) { value_.emplace(std::forward<U>(value)); }

    T TakeResult() {
        BeginTakeResult();
        return std::move(*value_);
    }

private:
    std::optional<T> value_;
};

template <>
class TaskPromise<void> final : public TaskPromiseBase {
public:
    Task<void> get_return_object() noexcept;
    void return_void() const noexcept {}
    void TakeResult() { BeginTakeResult(); }
};

}  // namespace detail

// A lazily started coroutine producing a T. co_await runs it and yields its result or rethrows
// its exception; Forget() runs it on its own. Move-only; destroying a Task destroys its frame,
// whether it never started or is suspended. A task is awaited once: awaiting it again, or
// awaiting an empty Task, throws std::logic_error. Main thread only.
template <typename T>
class [[nodiscard]] Task {
    static_assert(!std::is_reference_v<T>, "Task results are values; use a pointer instead");

public:
    using promise_type = detail::TaskPromise<T>;

    Task() noexcept = default;
    Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            Destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { Destroy(); }

    // True once the body has run to the end (returned or thrown).
    bool IsDone() const noexcept { return handle_ && handle_.done(); }

    // Starts the task fire-and-forget (std::move(task).Forget() or MakeTask().Forget()). The
    // scheduler owns the frame from here on; it frees itself when done, and an exception
    // escaping it goes to the unobserved-exception handler. An empty task is ignored.
    void Forget() &&;

    auto operator co_await() & noexcept { return Awaiter{handle_}; }
    auto operator co_await() && noexcept { return Awaiter{handle_}; }

private:
    friend promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    class Awaiter {
    public:
        explicit Awaiter(Handle handle) noexcept : handle_(handle) {}
        // An empty task is "ready" so that await_resume can report the misuse.
        bool await_ready() const noexcept { return !handle_ || handle_.done(); }
        bool await_suspend(std::coroutine_handle<> awaiter) noexcept {
            return handle_.promise().RunFor(handle_, awaiter);
        }
        T await_resume() {
            if (!handle_) {
                detail::ThrowEmptyTaskAwaited();
            }
            return handle_.promise().TakeResult();
        }

    private:
        Handle handle_;
    };

    explicit Task(Handle handle) noexcept : handle_(handle) {}

    void Destroy() noexcept {
        if (handle_) {
            std::exchange(handle_, {}).destroy();
        }
    }

    Handle handle_;
};

namespace detail {

template <typename T>
Task<T> TaskPromise<T>::get_return_object() noexcept {
    return Task<T>(std::coroutine_handle<TaskPromise>::from_promise(*this));
}

inline Task<void> TaskPromise<void>::get_return_object() noexcept {
    return Task<void>(std::coroutine_handle<TaskPromise>::from_promise(*this));
}

}  // namespace detail

template <typename T>
void Task<T>::Forget() && {
    if (!handle_) {
        return;
    }
    Handle handle = std::exchange(handle_, {});
    if (handle.done()) {
        handle.destroy();
        return;
    }
    handle.promise().Adopt(handle);
    handle.resume();
}

}  // namespace engine
