/*
 * Checks when the routines of a RoutineRunner step and what ends them. The coroutines here write
 * to a Journal that tags each line with its frame, and RunFrames drives the main loop, so a list
 * of expected lines states the exact frame of each step. A LiveProbe passed as a parameter lives
 * in the coroutine's frame, so the live counter tells when that frame was freed. The lifetime
 * tests run one endless routine through several ways of switching off or destroying its object,
 * its parent or its runner.
 */
#include "engine/routine/RoutineRunner.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/loop/MainLoop.h"
#include "engine/routine/RoutineScheduler.h"
#include "tests/engine/routine/RoutineTestSupport.h"

namespace engine::testing {
namespace {

using Lines = std::vector<std::string>;

// Uses both ways to wait one frame, a null pointer and NextFrame, which have to behave alike.
Routine ThreeSteps(Journal* journal) {
    journal->Add("first");
    co_yield nullptr;
    journal->Add("second");
    co_yield Routine::NextFrame{};
    journal->Add("last");
}

// Writes the current phase instead of a fixed text, so the journal shows where in the frame a step
// ran as well as in which frame.
Routine NotePhases(Journal* journal) {
    for (int i = 0; i < 2; ++i) {
        journal->Add(FramePhaseName(MainLoop::Instance().Phase()));
        co_yield nullptr;
    }
}

// Starts ThreeSteps from its own second step, that is from inside the frame's routine step.
Routine StartsThreeStepsLater(RoutineRunner* runner, Journal* journal) {
    co_yield nullptr;
    runner->StartRoutine(ThreeSteps(journal));
}

// Starts a routine from its first Update, as game behaviours do.
class StartsInUpdate : public Behaviour {
public:
    StartsInUpdate(RoutineRunner* runner, Journal* journal) : runner_(runner), journal_(journal) {}

protected:
    void Update() override {
        // Without this flag each Update would start another routine, and the later frames would
        // add lines of their own.
        if (!started_) {
            started_ = true;
            runner_->StartRoutine(NotePhases(journal_));
        }
    }

private:
    RoutineRunner* runner_;
    Journal* journal_;
    bool started_ = false;
};

// Stops its own routine (or every routine of its runner) in its second step.
Routine StopsFromInside(RoutineRunner* runner, const RoutineHandle* self, bool all,
                        Journal* journal, LiveProbe probe) {
    // The handle behind self is assigned only once StartRoutine has returned, and the body up to
    // here runs inside that call. Yielding first makes sure *self names this routine when it is
    // read.
    co_yield nullptr;
    if (all) {
        runner->StopAllRoutines();
    } else {
        runner->StopRoutine(*self);
    }
    // A stop from inside does not unwind the body on the spot: this line still runs, and the
    // routine ends at the yield below.
    journal->Add("after stop");
    co_yield nullptr;
    journal->Add("never");
}

TEST_F(RoutineTest, ARoutineRunsToItsFirstYieldAtOnceThenOneStepPerFrame) {
    const RoutineHandle handle = runner->StartRoutine(ThreeSteps(&journal));
    // The first step ran inside StartRoutine, before any frame, hence frame 0.
    EXPECT_EQ(journal.Lines(), (Lines{"first@0"}));
    RunFrames(1);
    EXPECT_EQ(journal.Lines(), (Lines{"first@0", "second@1"}));
    EXPECT_TRUE(handle.IsRunning());
    // One of these frames finishes the routine; the others show that nothing is written after its
    // end.
    RunFrames(3);
    EXPECT_EQ(journal.Lines(), (Lines{"first@0", "second@1", "last@2"}));
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(RoutineScheduler::Instance().RunningCount(), 0u);
}

TEST_F(RoutineTest, ARoutineStartedInUpdateResumesInTheNextFramesRoutinePhase) {
    object->AddComponent<StartsInUpdate>(runner, &journal);
    RunFrames(3);
    // The first step runs inside Update of frame 1. The second comes in frame 2 in the phase named
    // Tweens, where the scheduler resumes routines.
    EXPECT_EQ(journal.Lines(), (Lines{"Update@1", "Tweens@2"}));
}

TEST_F(RoutineTest, ARoutineStartedDuringTheRoutineStepWaitsForTheNextFrameToo) {
    runner->StartRoutine(StartsThreeStepsLater(runner, &journal));
    RunFrames(4);
    // The outer routine is resumed in frame 1 and starts the inner one there. The inner one's
    // second step is at frame 2, so a routine added while the step is under way is not visited in
    // that same step.
    EXPECT_EQ(journal.Lines(), (Lines{"first@1", "second@2", "last@3"}));
}

TEST_F(RoutineTest, StoppingFromOutsideEndsOnlyThatRoutineAndFreesItsFrame) {
    const RoutineHandle a = runner->StartRoutine(Forever(&journal, "a", LiveProbe(&live)));
    const RoutineHandle b = runner->StartRoutine(Forever(&journal, "b", LiveProbe(&live)));
    RunFrames(1);

    GameObject* other = GameObject::Create("Other");
    other->AddComponent<RoutineRunner>()->StopRoutine(b);  // not its routine: ignored
    runner->StopRoutine(RoutineHandle());
    runner->StopRoutine(a);
    EXPECT_FALSE(a.IsRunning());
    EXPECT_TRUE(b.IsRunning());
    // Checked before another frame runs: stopping from outside frees the coroutine's frame during
    // the call.
    EXPECT_EQ(live, 1);
    runner->StopRoutine(a);  // already over

    RunFrames(1);
    // Both wrote at the start and in frame 1; b alone adds a third line in frame 2.
    EXPECT_EQ(journal.Count("a"), 2u);
    EXPECT_EQ(journal.Count("b"), 3u);
    runner->StopAllRoutines();
    EXPECT_EQ(runner->RunningCount(), 0u);
    EXPECT_EQ(live, 0);
}

TEST_F(RoutineTest, StoppingFromInsideLetsTheBodyRunToItsNextYield) {
    for (const bool all : {false, true}) {
        SCOPED_TRACE(all ? "StopAllRoutines" : "StopRoutine");
        Journal lines;
        RoutineHandle self;
        self = runner->StartRoutine(StopsFromInside(runner, &self, all, &lines, LiveProbe(&live)));
        const RoutineHandle sibling =
            runner->StartRoutine(Forever(&lines, "sibling", LiveProbe(&live)));
        RunFrames(1);
        EXPECT_FALSE(self.IsRunning());
        EXPECT_EQ(sibling.IsRunning(), !all);
        RunFrames(2);
        EXPECT_EQ(lines.Count("after stop"), 1u);
        EXPECT_EQ(lines.Count("never"), 0u);
        // With StopRoutine the sibling is still running and holds a pointer to lines, which dies
        // at the end of this pass, so it has to be stopped here.
        runner->StopAllRoutines();
        EXPECT_EQ(live, 0);
    }
}

enum class Action {
    DeactivateObject,
    DeactivateParent,
    DestroyObject,
    DestroyRunner,
    DisableRunner
};

struct LifetimeCase {
    const char* name;
    Action action;
    // Deactivation stops routines on the spot; destruction once the object is seen to go.
    bool stopsAtOnce;
    // Whether the routine still steps two frames after the action. Of the cases below, this holds
    // just for disabling the runner alone.
    bool keepsRunning;
};

// GoogleTest finds this by argument lookup and prints the name in failure messages instead of the
// raw bytes of the struct.
void PrintTo(const LifetimeCase& c, std::ostream* os) {
    *os << c.name;
}

class RoutineLifetimeTest : public RoutineTest,
                            public ::testing::WithParamInterface<LifetimeCase> {};

TEST_P(RoutineLifetimeTest, RoutinesLastAsLongAsTheirObjectIsActive) {
    const LifetimeCase& c = GetParam();
    GameObject* parent = GameObject::Create("Parent");
    // Under a parent, so that the same routine can also be tested against its parent being
    // switched off.
    object->GetTransform().SetParent(&parent->GetTransform());
    const RoutineHandle handle = runner->StartRoutine(Forever(&journal, "tick", LiveProbe(&live)));
    RunFrames(1);

    switch (c.action) {
        case Action::DeactivateObject:
            object->SetActive(false);
            break;
        case Action::DeactivateParent:
            parent->SetActive(false);
            break;
        case Action::DestroyObject:
            GameObject::Destroy(object);
            break;
        case Action::DestroyRunner:
            Component::Destroy(runner);
            break;
        case Action::DisableRunner:
            runner->SetEnabled(false);
            break;
    }
    // A destroyed object or runner leaves the handle running at this point, since destruction is
    // noticed in a later frame.
    EXPECT_EQ(handle.IsRunning(), !c.stopsAtOnce);
    RunFrames(2);
    EXPECT_EQ(handle.IsRunning(), c.keepsRunning);
    // One line from the start and one from frame 1 make 2; a routine that survives adds two more
    // for 4. The destroyed cases also stay at 2, so no step slips in between Destroy and the end.
    EXPECT_EQ(journal.Count("tick"), c.keepsRunning ? 4u : 2u);
    EXPECT_EQ(live, c.keepsRunning ? 1 : 0);

    // Coming back does not bring stopped routines back.
    parent->SetActive(true);
    // The object is touched just in the case that switched it off itself; after DestroyObject the
    // pointer no longer refers to a living object.
    if (c.action == Action::DeactivateObject) {
        object->SetActive(true);
    }
    RunFrames(1);
    EXPECT_EQ(journal.Count("tick"), c.keepsRunning ? 5u : 2u);
}

INSTANTIATE_TEST_SUITE_P(
    Actions, RoutineLifetimeTest,
    ::testing::Values(LifetimeCase{"DeactivateObject", Action::DeactivateObject, true, false},
                      LifetimeCase{"DeactivateParent", Action::DeactivateParent, true, false},
                      LifetimeCase{"DestroyObject", Action::DestroyObject, false, false},
                      LifetimeCase{"DestroyRunner", Action::DestroyRunner, false, false},
                      LifetimeCase{"DisableRunnerOnly", Action::DisableRunner, false, true}),
    [](const ::testing::TestParamInfo<LifetimeCase>& info) { return info.param.name; });

TEST_F(RoutineTest, ABehaviourDisabledBeforeItsObjectIsDeactivatedStillLosesItsRoutines) {
    const RoutineHandle handle = runner->StartRoutine(Forever(&journal, "tick", LiveProbe(&live)));
    // The order matters. Disabling alone leaves routines running, as the DisableRunnerOnly case
    // shows, so the stop has to come from the object's deactivation and cannot hang on the
    // runner's OnDisable.
    runner->SetEnabled(false);
    object->SetActive(false);  // no second OnDisable comes
    RunFrames(1);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(live, 0);
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectFailsWithAnErrorAndRunsNothing) {
    object->SetActive(false);
    ScopedLogCapture log;
    // The refused routine was already created with its probe, so live being 0 below shows that its
    // frame was freed as well as left unrun.
    const RoutineHandle handle = runner->StartRoutine(Forever(&journal, "tick", LiveProbe(&live)));
    EXPECT_TRUE(handle.IsNull());
    EXPECT_EQ(log.Count(), 1);
    EXPECT_NE(log.Text().find("'Runner'"), std::string::npos) << log.Text();
    EXPECT_TRUE(journal.Lines().empty());
    EXPECT_EQ(live, 0);
}

TEST_F(RoutineTest, ShutdownFreesPendingRoutinesWithoutRunningThemAndTheEngineGoesOn) {
    runner->StartRoutine(Forever(&journal, "old", LiveProbe(&live)));
    MainLoop::Instance().Shutdown();
    EXPECT_EQ(live, 0);
    EXPECT_EQ(RoutineScheduler::Instance().RunningCount(), 0u);

    // Shutdown clears the old scene, so a new object and runner are needed here instead of the
    // fixture's pointers.
    RoutineRunner* fresh = GameObject::Create("Fresh")->AddComponent<RoutineRunner>();
    fresh->StartRoutine(Forever(&journal, "new", LiveProbe(&live)));
    RunFrames(1);
    // No frame ran before the restart, so both first steps carry frame 0, and the missing "old@1"
    // shows that the old routine was not resumed.
    EXPECT_EQ(journal.Lines(), (Lines{"old@0", "new@0", "new@1"}));
}

}  // namespace
}  // namespace engine::testing
