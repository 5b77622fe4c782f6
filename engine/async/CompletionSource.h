#pragma once

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <variant>

#include "engine/async/AsyncList.h"
#include "engine/async/AsyncScheduler.h"
#include "engine/async/Task.h"

namespace engine {

namespace detail {

template <typename T>
using CompletionValue = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

// Shared by the copies of a source and the tasks waiting on it: any of them may outlive the rest.
template <typename T>
struct CompletionState {
    AsyncList<ResumeNode> waiters;
    std::optional<CompletionValue<T>> value;
    std::exception_ptr error;
    bool completed = false;
    bool taskHandedOut = false;
};

template <typename T>
class CompletionAwaiter final : public ResumeNode {
public:
    explicit CompletionAwaiter(CompletionState<T>& state) noexcept : state_(state) {}

    bool await_ready() const noexcept { return state_.completed; }
    void await_suspend(std::coroutine_handle<> waiter) noexcept {
        handle = waiter;
        state_.waiters.PushBack(*this);
    }
    void await_resume() const noexcept {}

private:
    CompletionState<T>& state_;
};

template <typename T>
Task<T> AwaitCompletion(std::shared_ptr<CompletionState<T>> state) {
    co_await CompletionAwaiter<T>(*state);
    if (state->error) {
        std::rethrow_exception(state->error);
    }
    if constexpr (!std::is_void_v<T>) {
        if constexpr (std::is_copy_constructible_v<T>) {
            co_return *state->value;
        } else {
            co_return std::move(*state->value);
        }
    }
}

template <typename T>
class CompletionSourceBase {
public:
    bool IsCompleted() const noexcept { return state_->completed; }

    // Throws std::logic_error when already completed, std::invalid_argument for a null error.
    void SetException(std::exception_ptr error) {
        if (!TrySetException(std::move(error))) {
            ThrowAlreadyCompleted();
        }
    }
    bool TrySetException(std::exception_ptr error) {
        if (!error) {
            throw std::invalid_argument("CompletionSource::SetException needs an exception");
        }
        if (state_->completed) {
            return false;
        }
        state_->error = std::move(error);
        Complete();
        return true;
    }

    // A task that finishes with the source's result (or rethrows its exception). Any number of
    // tasks may wait, each receiving a copy; a move-only result can go to one task only, so a
    // second call then throws std::logic_error.
    Task<T> GetTask() const {
        if constexpr (!std::is_void_v<T> && !std::is_copy_constructible_v<T>) {
            if (state_->taskHandedOut) {
                throw std::logic_error("a CompletionSource of a move-only type has one task");
            }
        }
        state_->taskHandedOut = true;
        return AwaitCompletion<T>(state_);
    }

protected:
    CompletionSourceBase() : state_(std::make_shared<CompletionState<T>>()) {}
    // Copies share one completion. No move constructor on purpose: a moved-from source stays
    // usable, which matters once it is captured in callbacks.
    CompletionSourceBase(const CompletionSourceBase&) = default;
    CompletionSourceBase& operator=(const CompletionSourceBase&) = default;
    ~CompletionSourceBase() = default;

    [[noreturn]] static void ThrowAlreadyCompleted() {
        throw std::logic_error("CompletionSource is already completed");
    }

    bool TryComplete(CompletionValue<T> value) {
        if (state_->completed) {
            return false;
        }
        state_->value.emplace(std::move(value));
        Complete();
        return true;
    }

private:
    // Waiters resume right here, one after another in the order they began waiting.
    void Complete() {
        state_->completed = true;
        // A continuation may destroy this source; the local keeps the state alive.
        std::shared_ptr<CompletionState<T>> state = state_;
        while (ResumeNode* waiter = state->waiters.PopFront()) {
            waiter->handle.resume();
        }
    }

    std::shared_ptr<CompletionState<T>> state_;
};

}  // namespace detail

// The producer side of a Task: code that finishes through a callback completes the source, and
// every task from GetTask() resumes inline, inside SetResult/SetException, before it returns.
// Copies refer to the same completion. A source dropped without completing leaves its waiters
// suspended until AsyncScheduler::Shutdown destroys them. Main thread only.
template <typename T = void>
class CompletionSource : public detail::CompletionSourceBase<T> {
public:
    CompletionSource() = default;

    // Throws std::logic_error when already completed.
    void SetResult(T value) {
        if (!TrySetResult(std::move(value))) {
            this->ThrowAlreadyCompleted();
        }
    }
    // False (and nothing changes) when already completed.
    bool TrySetResult(T value) { return this->TryComplete(std::move(value)); }
};

template <>
class CompletionSource<void> : public detail::CompletionSourceBase<void> {
public:
    CompletionSource() = default;

    void SetResult() {
        if (!TrySetResult()) {
            ThrowAlreadyCompleted();
        }
    }
    bool TrySetResult() { return TryComplete(std::monostate{}); }
};

}  // namespace engine
