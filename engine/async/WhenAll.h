#pragma once

#include <array>
#include <coroutine>
#include <cstddef>
#include <exception>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/async/Task.h"

namespace engine {

// How a void task appears in a WhenAll tuple: an empty placeholder that keeps positions intact.
template <typename T>
using WhenAllValue = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

namespace detail {

// Counts the tasks of one WhenAll still running; the last to finish resumes the WhenAll.
class WhenAllLatch {
public:
    explicit WhenAllLatch(std::size_t count) noexcept : remaining_(count) {}

    bool await_ready() const noexcept { return remaining_ == 0; }
    void await_suspend(std::coroutine_handle<> waiter) noexcept { waiter_ = waiter; }
    void await_resume() const noexcept {}

    std::coroutine_handle<> Arrive() noexcept {
        // The waiter is only set once every task has been started, so a task that finishes
        // while the others are still being started never resumes the WhenAll early.
        if (--remaining_ == 0 && waiter_) {
            return waiter_;
        }
        return std::noop_coroutine();
    }

private:
    std::size_t remaining_;
    std::coroutine_handle<> waiter_;
};

template <typename T>
struct WhenAllSlot {
    std::optional<T> value;
    std::exception_ptr error;
    T Take() { return std::move(*value); }
};

template <>
struct WhenAllSlot<void> {
    std::exception_ptr error;
    std::monostate Take() const noexcept { return {}; }
};

// Runs one task of a WhenAll into its slot. Owned by the WhenAll frame, so destroying that frame
// destroys the runners and, through them, the tasks.
class WhenAllRunner {
public:
    class promise_type {
    public:
        struct FinalAwaiter {
            bool await_ready() const noexcept { return false; }
            std::coroutine_handle<> await_suspend(
                std::coroutine_handle<promise_type> self) noexcept {
                return self.promise().latch_->Arrive();
            }
            void await_resume() const noexcept {}
        };

        WhenAllRunner get_return_object() noexcept {
            return WhenAllRunner(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        // The runner body catches everything into its slot.
        void unhandled_exception() const noexcept { std::terminate(); }

    private:
        friend class WhenAllRunner;
        WhenAllLatch* latch_ = nullptr;
    };

    WhenAllRunner(WhenAllRunner&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    WhenAllRunner& operator=(WhenAllRunner&&) = delete;
    ~WhenAllRunner() {
        if (handle_) {
            handle_.destroy();
        }
    }

    void Start(WhenAllLatch& latch) {
        handle_.promise().latch_ = &latch;
        handle_.resume();
    }

private:
    explicit WhenAllRunner(std::coroutine_handle<promise_type> handle) noexcept : handle_(handle) {}

    std::coroutine_handle<promise_type> handle_;
};

template <typename T>
WhenAllRunner RunWhenAllTask(Task<T> task, WhenAllSlot<T>* slot) {
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
        } else {
            slot->value.emplace(co_await std::move(task));
        }
    } catch (...) {
        slot->error = std::current_exception();
    }
}

template <typename... Errors>
void RethrowFirst(const Errors&... errors) {
    (
        [](const std::exception_ptr& error) {
            if (error) {
                std::rethrow_exception(error);
            }
        }(errors),
        ...);
}

template <typename T>
void RethrowFirst(const std::vector<WhenAllSlot<T>>& slots) {
    for (const WhenAllSlot<T>& slot : slots) {
        if (slot.error) {
            std::rethrow_exception(slot.error);
        }
    }
}

template <typename T>
std::vector<WhenAllRunner> StartWhenAllRunners(std::vector<Task<T>>& tasks,
                                               std::vector<WhenAllSlot<T>>& slots,
                                               WhenAllLatch& latch) {
    std::vector<WhenAllRunner> runners;
    runners.reserve(tasks.size());
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        runners.push_back(RunWhenAllTask(std::move(tasks[i]), &slots[i]));
    }
    for (WhenAllRunner& runner : runners) {
        runner.Start(latch);
    }
    return runners;
}

template <typename... Ts, std::size_t... I>
Task<std::tuple<WhenAllValue<Ts>...>> WhenAllTuple(std::index_sequence<I...>, Task<Ts>... tasks) {
    WhenAllLatch latch(sizeof...(Ts));
    std::tuple<WhenAllSlot<Ts>...> slots;
    std::array<WhenAllRunner, sizeof...(Ts)> runners{
        RunWhenAllTask(std::move(tasks), &std::get<I>(slots))...};
    for (WhenAllRunner& runner : runners) {
        runner.Start(latch);
    }
    co_await latch;
    RethrowFirst(std::get<I>(slots).error...);
    co_return std::tuple<WhenAllValue<Ts>...>(std::get<I>(slots).Take()...);
}

template <typename... Ts, std::size_t... I>
Task<void> WhenAllVoid(std::index_sequence<I...>, Task<Ts>... tasks) {
    WhenAllLatch latch(sizeof...(Ts));
    std::tuple<WhenAllSlot<Ts>...> slots;
    std::array<WhenAllRunner, sizeof...(Ts)> runners{
        RunWhenAllTask(std::move(tasks), &std::get<I>(slots))...};
    for (WhenAllRunner& runner : runners) {
        runner.Start(latch);
    }
    co_await latch;
    RethrowFirst(std::get<I>(slots).error...);
}

template <typename T>
Task<std::vector<T>> WhenAllVector(std::vector<Task<T>> tasks) {
    WhenAllLatch latch(tasks.size());
    std::vector<WhenAllSlot<T>> slots(tasks.size());
    std::vector<WhenAllRunner> runners = StartWhenAllRunners(tasks, slots, latch);
    co_await latch;
    RethrowFirst(slots);
    std::vector<T> results;
    results.reserve(slots.size());
    for (WhenAllSlot<T>& slot : slots) {
        results.push_back(slot.Take());
    }
    co_return results;
}

}  // namespace detail

// Runs every task at once (each is started, in argument order, before the WhenAll waits) and
// finishes when all have finished. Results come in argument order, whatever order the tasks
// finish in; void tasks give std::monostate. If any task throws, the WhenAll still waits for
// the others and then rethrows the exception of the first failed task in argument order.
template <typename... Ts>
requires(!(std::is_void_v<Ts> &&
           ...)) Task<std::tuple<WhenAllValue<Ts>...>> WhenAll(Task<Ts>... tasks) {
    return detail::WhenAllTuple(std::index_sequence_for<Ts...>{}, std::move(tasks)...);
}

// All-void form: nothing to collect, so the WhenAll is a Task<void>. WhenAll() finishes at once.
template <typename... Ts>
requires(std::is_void_v<Ts>&&...) Task<void> WhenAll(Task<Ts>... tasks) {
    return detail::WhenAllVoid(std::index_sequence_for<Ts...>{}, std::move(tasks)...);
}

// Same rules for a list of tasks; an empty list finishes at once.
template <typename T>
requires(!std::is_void_v<T>) Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks) {
    return detail::WhenAllVector(std::move(tasks));
}

Task<void> WhenAll(std::vector<Task<void>> tasks);

}  // namespace engine
