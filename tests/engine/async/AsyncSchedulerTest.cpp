/*
 * Checks when the scheduler resumes waiting coroutines and what Shutdown does to them. Small tasks
 * wait on frames, predicates, delays, a completion source or other tasks, and report through
 * pointers to state owned by the test. Forget leaves a task running on its own, and the test then
 * advances the scheduler step by step. That state must outlive the tasks, since a resumed
 * coroutine writes through its pointers.
 */
#include "engine/async/AsyncScheduler.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/async/CompletionSource.h"
#include "engine/async/Task.h"
#include "engine/async/WhenAll.h"
#include "engine/core/Time.h"
#include "tests/engine/async/AsyncTestSupport.h"

namespace engine {
namespace {

class AsyncSchedulerTest : public AsyncTest {};

using Trace = std::vector<std::string>;

// Takes the name by value so that the coroutine frame owns it across suspensions; a reference to
// the caller's temporary would dangle. It logs frames + 1 entries: 2 frames give a0 at once, then
// a1 and a2 one step apart.
Task<> LogAcrossFrames(std::string name, int frames, Trace* log) {
    for (int i = 0; i < frames; ++i) {
        log->push_back(name + std::to_string(i));
        co_await NextFrame();
    }
    log->push_back(name + std::to_string(frames));
}

struct Gate {
    bool open = false;
    int checks = 0;
    bool throwOnCheck = false;
};

// The check is counted before the gate may throw, so failing checks count too. The try block
// surrounds the co_await because a predicate's exception surfaces there, inside the task.
Task<> PassGate(Gate* gate, Trace* log) {
    try {
        co_await WaitUntil([gate] {
            ++gate->checks;
            if (gate->throwOnCheck) {
                throw std::runtime_error("gate broke");
            }
            return gate->open;
        });
        log->push_back("passed");
    } catch (const std::runtime_error& e) {
        log->push_back(e.what());
    }
}

Task<> SetAfterDelay(float seconds, bool unscaled, bool* done) {
    co_await Delay(seconds, unscaled);
    *done = true;
}

TEST_F(AsyncSchedulerTest, NextFrameResumesInRegistrationOrderAndNeverInTheSameStep) {
    Trace log;
    LogAcrossFrames("a", 2, &log).Forget();
    LogAcrossFrames("b", 1, &log).Forget();
    EXPECT_EQ(log, (Trace{"a0", "b0"}));
    EXPECT_EQ(Scheduler().PendingCount(), 2u);

    // a waits again during this step, so it must not run a second time in it.
    Steps(1);
    EXPECT_EQ(log, (Trace{"a0", "b0", "a1", "b1"}));
    EXPECT_EQ(Scheduler().PendingCount(), 1u);

    Steps(1);
    EXPECT_EQ(log, (Trace{"a0", "b0", "a1", "b1", "a2"}));
    EXPECT_EQ(Scheduler().PendingCount(), 0u);
}

TEST_F(AsyncSchedulerTest, WaitUntilChecksOncePerStepAndSkipsTheWaitWhenAlreadyTrue) {
    Trace log;
    Gate closed;
    PassGate(&closed, &log).Forget();
    EXPECT_EQ(closed.checks, 1);
    Steps(3);
    // One check on entry plus one for each of the three steps. The fifth check finds the gate
    // open, and the step after that adds none.
    EXPECT_EQ(closed.checks, 4);
    EXPECT_TRUE(log.empty());
    closed.open = true;
    Steps(1);
    EXPECT_EQ(log, Trace{"passed"});
    Steps(1);
    EXPECT_EQ(closed.checks, 5);

    Gate open;
    open.open = true;
    PassGate(&open, &log).Forget();
    EXPECT_EQ(log, (Trace{"passed", "passed"})) << "an already true predicate does not suspend";
    EXPECT_EQ(open.checks, 1);
}

TEST_F(AsyncSchedulerTest, WaitUntilRethrowsAPredicateExceptionInTheWaitingTask) {
    Trace log;
    Gate gate;
    PassGate(&gate, &log).Forget();
    gate.throwOnCheck = true;
    // The throw happens while the scheduler is polling, yet it must not escape from this step: the
    // task receives it, logs it and finishes.
    Steps(1);
    EXPECT_EQ(log, Trace{"gate broke"});
    EXPECT_EQ(Scheduler().PendingCount(), 0u);
}

TEST_F(AsyncSchedulerTest, DelayCountsScaledOrUnscaledTimeOfEachStep) {
    constexpr int kNever = -1;
    struct Case {
        float timeScale;
        bool unscaled;
        float seconds;
        float frameTime;
        int expectedSteps;
    };
    // At scale 0.1 a 0.25 s frame counts as 0.025 s, so one second takes 40 steps; unscaled it
    // takes 4. Scaled time at scale 0 never advances, and zero or negative delays finish on the
    // first step.
    const Case cases[] = {
        {1.0f, false, 1.0f, 0.25f, 4},
        {0.1f, false, 1.0f, 0.25f, 40},
        {0.1f, true, 1.0f, 0.25f, 4},
        {0.0f, false, 1.0f, 0.25f, kNever},
        {0.0f, true, 1.0f, 0.25f, 4},
        {1.0f, false, 0.3f, 0.1f, 3},   // float frame times must not cost an extra frame
        {0.0f, false, 0.0f, 0.25f, 1},  // zero waits for the next step, even when paused
        {1.0f, false, -1.0f, 0.25f, 1},
    };
    for (const Case& c : cases) {
        Time::Reset();
        Time::SetTimeScale(c.timeScale);
        bool done = false;
        SetAfterDelay(c.seconds, c.unscaled, &done).Forget();
        EXPECT_FALSE(done);
        int steps = 0;
        // The cap ends the case that never finishes; the longest finite case needs 40 steps.
        while (!done && steps < 1000) {
            Time::BeginFrame(c.frameTime);
            Scheduler().Step();
            ++steps;
        }
        EXPECT_EQ(done ? steps : kNever, c.expectedSteps)
            << "scale " << c.timeScale << (c.unscaled ? " unscaled " : " scaled ") << c.seconds
            << " s";
        // A delay that never ended still holds a pointer to this iteration's done flag, so its
        // task must be destroyed before the flag goes out of scope.
        Scheduler().Shutdown();
    }
}

// live is the number of probes in existence and resumed the number of tasks that got past their
// wait.
struct ShutdownProbe {
    int live = 0;
    int resumed = 0;
};

// The probe is a by-value parameter, so it lives in the coroutine frame and disappears only when
// that frame is destroyed. The tasks below use it in the same way.
Task<> ResumeAfterFrame(LiveProbe probe, int* resumed) {
    co_await NextFrame();
    ++*resumed;
}

Task<> ResumeAfterChild(LiveProbe probe, int* resumed) {
    co_await ResumeAfterFrame(LiveProbe(probe.Live()), resumed);
    ++*resumed;
}

Task<> ResumeWhenTrue(LiveProbe probe, int* resumed) {
    co_await WaitUntil([] { return false; });
    ++*resumed;
}

Task<> ResumeAfterDelay(LiveProbe probe, int* resumed) {
    co_await Delay(10.0f);
    ++*resumed;
}

// This wait is ended by the completion source rather than by a frame, a predicate or a delay.
Task<> ResumeWhenCompleted(LiveProbe probe, Task<int> completion, int* resumed) {
    co_await std::move(completion);
    ++*resumed;
}

Task<> ResumeAfterWhenAll(LiveProbe probe, int* resumed) {
    co_await WhenAll(ResumeAfterFrame(LiveProbe(probe.Live()), resumed),
                     ResumeWhenTrue(LiveProbe(probe.Live()), resumed));
    ++*resumed;
}

TEST_F(AsyncSchedulerTest, ShutdownDestroysPendingTasksWithoutResumingThem) {
    ShutdownProbe probe;
    CompletionSource<int> source;
    ResumeAfterChild(LiveProbe(&probe.live), &probe.resumed).Forget();
    ResumeWhenTrue(LiveProbe(&probe.live), &probe.resumed).Forget();
    ResumeAfterDelay(LiveProbe(&probe.live), &probe.resumed).Forget();
    ResumeWhenCompleted(LiveProbe(&probe.live), source.GetTask(), &probe.resumed).Forget();
    ResumeAfterWhenAll(LiveProbe(&probe.live), &probe.resumed).Forget();
    EXPECT_EQ(Scheduler().PendingCount(), 5u);
    // The five outer tasks hold one probe each and their nested children hold more, so a count
    // above five shows that the children have started.
    EXPECT_GT(probe.live, 5);

    Scheduler().Shutdown();
    EXPECT_EQ(probe.live, 0);
    EXPECT_EQ(Scheduler().PendingCount(), 0u);

    // Nothing destroyed may still be reachable from the scheduler or the source.
    source.SetResult(1);
    Steps(2);
    EXPECT_EQ(probe.resumed, 0);

    ResumeAfterFrame(LiveProbe(&probe.live), &probe.resumed).Forget();
    Steps(1);
    EXPECT_EQ(probe.resumed, 1) << "the scheduler keeps working after Shutdown";
    EXPECT_EQ(probe.live, 0);
}

}  // namespace
}  // namespace engine
