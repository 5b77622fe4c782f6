/*
 * Checks who owns a coroutine's frame before and after it is started. The live counter rises when
 * a probe is copied into a frame and falls when that frame is freed, so dropping, moving and
 * overwriting a Routine can be observed without running it.
 */
#include "engine/routine/Routine.h"

#include <gtest/gtest.h>

#include <utility>

#include "engine/core/Log.h"
#include "tests/engine/routine/RoutineTestSupport.h"

namespace engine::testing {
namespace {

// The probe is there just to be stored in the frame. The co_return is needed: without a coroutine
// keyword this would be an ordinary function.
Routine NoteOnce(Journal* journal, LiveProbe probe) {
    journal->Add("ran");
    co_return;
}

using RoutineTypeTest = RoutineTest;

TEST_F(RoutineTypeTest, NothingRunsUntilStartedAndADroppedRoutineFreesItsFrame) {
    {
        Routine routine = NoteOnce(&journal, LiveProbe(&live));
        EXPECT_TRUE(routine.IsValid());
        // The parameters are copied into the frame at the call, although the body has not begun.
        EXPECT_EQ(live, 1);
        RunFrames(2);
    }
    EXPECT_TRUE(journal.Lines().empty());
    EXPECT_EQ(live, 0);
}

TEST_F(RoutineTypeTest, MovingHandsTheFrameOverAndTheMovedFromRoutineStartsNothing) {
    Routine first = NoteOnce(&journal, LiveProbe(&live));
    Routine second = std::move(first);
    EXPECT_FALSE(first.IsValid());
    EXPECT_TRUE(second.IsValid());

    ScopedLogCapture log;
    // An empty routine gives a null handle and no log entry.
    EXPECT_TRUE(runner->StartRoutine(std::move(first)).IsNull());
    EXPECT_TRUE(runner->StartRoutine(Routine()).IsNull());
    EXPECT_EQ(log.Count(), 0);
    EXPECT_TRUE(journal.Lines().empty());

    second = Routine();  // assigning over a routine frees the frame it held
    EXPECT_EQ(live, 0);
}

TEST_F(RoutineTypeTest, EachStartGetsItsOwnHandleAndAFinishedOneReadsAsNotRunning) {
    const RoutineHandle a = runner->StartRoutine(Forever(&journal, "a", LiveProbe(&live)));
    const RoutineHandle b = runner->StartRoutine(NoteOnce(&journal, LiveProbe(&live)));
    ASSERT_TRUE(a);
    ASSERT_TRUE(b);
    EXPECT_NE(a, b);
    EXPECT_EQ(a, RoutineHandle(a));
    EXPECT_TRUE(a.IsRunning());
    EXPECT_FALSE(b.IsRunning());  // its body ended before yielding
    EXPECT_FALSE(RoutineHandle().IsRunning());
    EXPECT_EQ(runner->RunningCount(), 1u);
}

}  // namespace
}  // namespace engine::testing
