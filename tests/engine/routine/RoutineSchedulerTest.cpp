/*
 * Checks what the scheduler does with each kind of wait and with routines that throw. A small
 * coroutine yields the wait under test and notes "resumed", so the frame tag in the journal is the
 * frame in which the wait ended. The timed waits compare the scaled and the real clock, the nested
 * ones follow a chain of routines waiting for one another, and the last tests check that an
 * exception is logged and stays within its routine.
 */
#include "engine/routine/RoutineScheduler.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "tests/engine/routine/RoutineTestSupport.h"

namespace engine::testing {
namespace {

using Lines = std::vector<std::string>;

// The wait comes in as a value, so one body serves all kinds of instruction. It is yielded while
// StartRoutine is still running, and the note is written at the first resume.
Routine WaitThenNote(Routine::Instruction wait, Journal* journal) {
    co_yield std::move(wait);
    journal->Add("resumed");
}

// Waits for a routine it starts on the spot, nested depth levels deep; the innermost one
// takes frames frames.
Routine Nested(RoutineRunner* runner, int depth, int frames, Journal* journal) {
    const std::string name = "level" + std::to_string(depth);
    if (depth == 0) {
        for (int i = 0; i < frames; ++i) {
            co_yield nullptr;
        }
    } else {
        // The inner routine runs to its own first yield during this call, so starting the
        // outermost level starts the whole chain in frame 0. The names are noted from the
        // innermost level outwards.
        co_yield Routine::WaitRoutine{
            runner->StartRoutine(Nested(runner, depth - 1, frames, journal))};
    }
    journal->Add(name);
}

// With 0 yields the exception is thrown while StartRoutine is still running, otherwise inside a
// later frame's routine step.
Routine ThrowsAfter(int yields, Journal* journal) {
    for (int i = 0; i < yields; ++i) {
        co_yield nullptr;
    }
    journal->Add("throwing");
    throw std::runtime_error("boom");
}

enum class WaitKind { Scaled, Realtime };

struct TimedWaitCase {
    const char* name;
    WaitKind kind;
    float seconds;
    float timeScale;
    float frameTime;
    int resumeFrame;  // 0: not within kFrameLimit frames
};

void PrintTo(const TimedWaitCase& c, std::ostream* os) {
    *os << c.name;
}

class TimedWaitTest : public RoutineTest, public ::testing::WithParamInterface<TimedWaitCase> {
protected:
    // Ends the loop for waits that do not finish, such as a scaled wait while the time scale is 0.
    // It has to stay above the longest expected wait, 30 frames.
    static constexpr int kFrameLimit = 120;
};

TEST_P(TimedWaitTest, ResumesInTheFrameItsClockReachesTheWait) {
    const TimedWaitCase& c = GetParam();
    // The scale is global; the fixture's TearDown resets the time, so it does not reach the next
    // test.
    Time::SetTimeScale(c.timeScale);
    Routine::Instruction wait = Routine::WaitForSeconds{c.seconds};
    if (c.kind == WaitKind::Realtime) {
        wait = Routine::WaitForSecondsRealtime{c.seconds};
    }
    runner->StartRoutine(WaitThenNote(std::move(wait), &journal));
    for (int frame = 1; frame <= kFrameLimit && journal.Lines().empty(); ++frame) {
        RunFrames(1, c.frameTime);
    }
    if (c.resumeFrame == 0) {
        EXPECT_TRUE(journal.Lines().empty());
    } else {
        EXPECT_EQ(journal.Lines(), (Lines{"resumed@" + std::to_string(c.resumeFrame)}));
    }
}

// Scaled waits add frame time times scale: 0.1 s at scale 0.1 gives 0.01 s a frame, so 0.3 s takes
// 30 frames, but 3 in real time. A wait of 0.35 s is still short after three frames and ends in
// the fourth. With one second frames the scaled clock gains 1/3 s each, hence 3 frames against 1.
INSTANTIATE_TEST_SUITE_P(
    Clocks, TimedWaitTest,
    ::testing::Values(
        TimedWaitCase{"ScaledAtFullSpeed", WaitKind::Scaled, 0.3f, 1.0f, 0.1f, 3},
        TimedWaitCase{"ScaledInSlowMotion", WaitKind::Scaled, 0.3f, 0.1f, 0.1f, 30},
        TimedWaitCase{"ScaledWhilePaused", WaitKind::Scaled, 0.3f, 0.0f, 0.1f, 0},
        TimedWaitCase{"RealtimeInSlowMotion", WaitKind::Realtime, 0.3f, 0.1f, 0.1f, 3},
        TimedWaitCase{"RealtimeWhilePaused", WaitKind::Realtime, 0.3f, 0.0f, 0.1f, 3},
        TimedWaitCase{"RealtimeBetweenFrames", WaitKind::Realtime, 0.35f, 1.0f, 0.1f, 4},
        // A long hitch is cut to 1/3 s of game time but is a full second of real time.
        TimedWaitCase{"ScaledAfterAHitch", WaitKind::Scaled, 1.0f, 1.0f, 1.0f, 3},
        TimedWaitCase{"RealtimeAfterAHitch", WaitKind::Realtime, 1.0f, 1.0f, 1.0f, 1},
        // No wait still gives up the frame, even while paused.
        TimedWaitCase{"ZeroWhilePaused", WaitKind::Scaled, 0.0f, 0.0f, 0.1f, 1},
        TimedWaitCase{"NegativeRealtime", WaitKind::Realtime, -1.0f, 1.0f, 0.1f, 1}),
    [](const ::testing::TestParamInfo<TimedWaitCase>& info) { return info.param.name; });

TEST_F(RoutineTest, WaitUntilChecksOncePerFrameFromTheNextFrameOn) {
    bool ready = false;
    int checks = 0;
    std::function<bool()> predicate = [&] {
        ++checks;
        return ready;
    };
    runner->StartRoutine(WaitThenNote(Routine::WaitUntil{predicate}, &journal));
    // The predicate is not asked when the routine yields it, but first in the next frame.
    EXPECT_EQ(checks, 0);
    RunFrames(2);
    EXPECT_EQ(checks, 2);
    ready = true;
    RunFrames(2);
    // The check in frame 3 succeeds and ends the wait, so frame 4 asks no more.
    EXPECT_EQ(checks, 3);
    EXPECT_EQ(journal.Lines(), (Lines{"resumed@3"}));
}

TEST_F(RoutineTest, WaitUntilThatAlreadyHoldsStillGivesUpTheFrame) {
    runner->StartRoutine(WaitThenNote(Routine::WaitUntil{[] { return true; }}, &journal));
    EXPECT_TRUE(journal.Lines().empty());
    RunFrames(1);
    EXPECT_EQ(journal.Lines(), (Lines{"resumed@1"}));
}

struct NestedCase {
    int depth;
    int frames;
    Lines expected;
};

void PrintTo(const NestedCase& c, std::ostream* os) {
    *os << "depth " << c.depth << ", " << c.frames << " frames";
}

class NestedWaitTest : public RoutineTest, public ::testing::WithParamInterface<NestedCase> {};

// The waiter is started first and visited before the routine it waits for, yet goes on in the
// frame that routine ends, as if its body were inlined.
TEST_P(NestedWaitTest, AWaiterGoesOnInTheFrameTheRoutineItWaitsForEnds) {
    const NestedCase& c = GetParam();
    runner->StartRoutine(Nested(runner, c.depth, c.frames, &journal));
    // Two frames beyond the innermost routine's own: one for a waiter that has to give up a frame
    // although its routine is already over, one to show that nothing more happens.
    RunFrames(c.frames + 2);
    EXPECT_EQ(journal.Lines(), c.expected);
    EXPECT_EQ(RoutineScheduler::Instance().RunningCount(), 0u);
}

// With depth 1 and 2 frames, level0 yields in frames 0 and 1 and ends in frame 2, and level1
// follows in that frame. Depth 3 shows that a whole chain unwinds in a single frame, without
// losing one per level.
INSTANTIATE_TEST_SUITE_P(
    Depths, NestedWaitTest,
    ::testing::Values(NestedCase{1, 2, {"level0@2", "level1@2"}},
                      NestedCase{3, 1, {"level0@1", "level1@1", "level2@1", "level3@1"}},
                      // Over before the waiter yields: the waiter still gives up the frame.
                      NestedCase{1, 0, {"level0@0", "level1@1"}}));

TEST_F(RoutineTest, AWaiterOfARoutineStoppedOutsideTheRoutineStepGoesOnInTheNextStep) {
    const RoutineHandle awaited = runner->StartRoutine(Forever(&journal, "tick", LiveProbe(&live)));
    runner->StartRoutine(WaitThenNote(Routine::WaitRoutine{awaited}, &journal));
    // A null handle leaves nothing to wait for, so this waiter just gives up one frame and writes
    // "resumed@1".
    runner->StartRoutine(WaitThenNote(Routine::WaitRoutine{RoutineHandle()}, &journal));
    RunFrames(2);
    // The stop falls between frames 2 and 3. The waiter is not resumed inside this call but by the
    // step of frame 3.
    runner->StopRoutine(awaited);
    RunFrames(1);
    EXPECT_EQ(journal.Lines(), (Lines{"tick@0", "tick@1", "resumed@1", "tick@2", "resumed@3"}));
}

TEST_F(RoutineTest, AnExceptionIsLoggedAndEndsOnlyItsOwnRoutine) {
    ScopedLogCapture log;
    const RoutineHandle thrower = runner->StartRoutine(ThrowsAfter(1, &journal));
    runner->StartRoutine(WaitThenNote(Routine::WaitRoutine{thrower}, &journal));
    const RoutineHandle sibling = runner->StartRoutine(Forever(&journal, "tick", LiveProbe(&live)));
    RunFrames(2);
    EXPECT_FALSE(thrower.IsRunning());
    EXPECT_TRUE(sibling.IsRunning());
    // A routine that failed counts as over, so its waiter goes on in the same frame. The sibling,
    // started last, still gets its step after both.
    EXPECT_EQ(journal.Lines(), (Lines{"tick@0", "throwing@1", "resumed@1", "tick@1", "tick@2"}));
    EXPECT_EQ(log.Count(), 1);
    EXPECT_NE(log.Text().find("exception in a routine of 'Runner': boom"), std::string::npos)
        << log.Text();
}

TEST_F(RoutineTest, AnExceptionBeforeTheFirstYieldStaysInsideStartRoutine) {
    ScopedLogCapture log;
    RoutineHandle handle;
    EXPECT_NO_THROW(handle = runner->StartRoutine(ThrowsAfter(0, &journal)));
    // The handle is not null, unlike that of a start refused on an inactive object: this routine
    // did start, and is already over.
    EXPECT_TRUE(handle);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(log.Count(), 1);
}

TEST_F(RoutineTest, APredicateThatThrowsEndsItsRoutine) {
    ScopedLogCapture log;
    // The scheduler calls the predicate, not the routine's body, so its exception has to be caught
    // there too. The lambda names its return type because a body that just throws would be deduced
    // as void.
    const RoutineHandle handle = runner->StartRoutine(WaitThenNote(
        Routine::WaitUntil{[]() -> bool { throw std::runtime_error("bad predicate"); }}, &journal));
    RunFrames(2);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_TRUE(journal.Lines().empty());
    EXPECT_NE(log.Text().find("bad predicate"), std::string::npos) << log.Text();
}

}  // namespace
}  // namespace engine::testing
