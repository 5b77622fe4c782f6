#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>
#include <variant>

namespace engine {

class RoutineScheduler;

// Names one started routine. Cheap to copy and never dangles: once the routine is over (it
// finished, threw or was stopped) the handle simply reads as not running. Starting a routine
// that cannot run gives the null handle.
class RoutineHandle {
public:
    RoutineHandle() noexcept = default;

    explicit operator bool() const noexcept { return id_ != 0; }
    bool IsNull() const noexcept { return id_ == 0; }
    // True until the routine has finished, thrown or been stopped.
    bool IsRunning() const;
    std::uint64_t Id() const noexcept { return id_; }

    friend bool operator==(RoutineHandle, RoutineHandle) noexcept = default;

private:
    friend class RoutineScheduler;

    explicit RoutineHandle(std::uint64_t id) noexcept : id_(id) {}

    std::uint64_t id_ = 0;
};

// A step-per-frame routine: a coroutine body that co_yields what it waits for before its next
// step. Nothing runs until a RoutineRunner starts it; from then on the engine advances it once
// per frame, in the main loop's tweens-and-routines phase.
//
//   engine::Routine Blink(engine::GameObject* lamp, int times) {
//       for (int i = 0; i < times; ++i) {
//           lamp->SetActive(!lamp->ActiveSelf());
//           co_yield engine::Routine::WaitForSeconds{0.25f};
//       }
//   }
//
// Every yield gives up the rest of the frame, whatever it waits for. Routines are free functions
// or member functions taking their parameters by value: the frame outlives the caller's
// temporaries. co_await is not available inside a routine (it would hand the frame to the task
// scheduler behind the routine scheduler's back); use Task for awaitable work. Move-only;
// dropping a routine that was never started frees its frame.
class [[nodiscard]] Routine {
public:
    // Resume in the next frame. co_yield nullptr says the same.
    struct NextFrame {};
    // Resume once this much scaled time has passed: stands still at time scale 0.
    struct WaitForSeconds {
        float seconds = 0.0f;
    };
    // Resume once this much real time has passed, whatever the time scale.
    struct WaitForSecondsRealtime {
        float seconds = 0.0f;
    };
    // Resume in the first frame (after this one) in which the predicate holds. A predicate that
    // throws, or an empty one, ends the routine like an exception in its body.
    struct WaitUntil {
        std::function<bool()> predicate;
    };
    // Resume when another routine is over (finished, thrown or stopped). A routine that ends
    // during the frame's routine step lets its waiters go on in the same step, so waiting for a
    // routine started on the spot takes as many frames as running its body inline.
    struct WaitRoutine {
        RoutineHandle routine;
    };
    using Instruction =
        std::variant<NextFrame, WaitForSeconds, WaitForSecondsRealtime, WaitUntil, WaitRoutine>;

    class promise_type {
    public:
        Routine get_return_object() noexcept { return Routine(Handle::from_promise(*this)); }
        // Lazy: the runner decides when the body first runs.
        std::suspend_always initial_suspend() const noexcept { return {}; }
        // The scheduler frees the frame itself once it has looked at the outcome.
        std::suspend_always final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() noexcept { error_ = std::current_exception(); }

        std::suspend_always yield_value(Instruction instruction) {
            instruction_ = std::move(instruction);
            return {};
        }
        std::suspend_always yield_value(std::nullptr_t) noexcept {
            instruction_ = NextFrame{};
            return {};
        }

        // Deleted so that a co_await in a routine body fails to compile.
        template <typename T>
        void await_transform(T&&) = delete;

    private:
        friend class RoutineScheduler;

        Instruction instruction_;
        std::exception_ptr error_;
    };

    Routine() noexcept = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Destroy(); }

    // False for a default-constructed or moved-from routine, which starting ignores.
    bool IsValid() const noexcept { return static_cast<bool>(handle_); }

private:
    friend class RoutineScheduler;
    using Handle = std::coroutine_handle<promise_type>;

    explicit Routine(Handle handle) noexcept : handle_(handle) {}

    Handle Release() noexcept { return std::exchange(handle_, {}); }
    void Destroy() noexcept {
        if (handle_) {
            std::exchange(handle_, {}).destroy();
        }
    }

    Handle handle_;
};

using RoutineInstruction = Routine::Instruction;

}  // namespace engine
