/*
 * Covers the manager that updates tweens, finds them by id or target, ends them and reuses
 * finished ones. Much of it concerns changes made while an update is running: callbacks that kill
 * their own tween, kill another or create new ones. Tests step time by hand and then look at three
 * things: the animated value, how often callbacks ran, and whether handles still report an active
 * tween. Handles must stay harmless once their tween has ended, because the storage behind them is
 * used again. The manager is shared, so the fixture clears it around each test.
 */
#include "engine/tween/TweenManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/tween/Tween.h"

namespace engine {
namespace {

class TweenManagerTest : public ::testing::Test {
protected:
    void SetUp() override { TweenManager::Instance().KillAll(); }
    void TearDown() override { TweenManager::Instance().KillAll(); }

    // Feeds equal scaled and unscaled deltas; a test that needs the clocks apart calls Update
    // directly.
    static void Step(float seconds) { TweenManager::Instance().Update(seconds, seconds); }

    // With linear easing the value is the elapsed fraction of the way to endValue. The lambdas
    // refer to the caller's variable, which must live as long as the tween plays.
    static TweenHandle Linear(float& value, float endValue, float duration) {
        return Tweens::To([&value] { return value; }, [&value](float v) { value = v; }, endValue,
                          duration)
            .SetEase(Ease::Linear);
    }
};

TEST_F(TweenManagerTest, KillWithAndWithoutCompletion) {
    struct Case {
        bool complete;
        float expectedValue;
        int expectedCompletions;
    };
    // After 0.5 s of 2 s the value is 10 * 0.25 = 2.5. A plain kill freezes it there without a
    // callback; a completing kill moves it to 10 and calls OnComplete once.
    const Case cases[] = {{false, 2.5f, 0}, {true, 10.0f, 1}};
    for (const Case& c : cases) {
        float value = 0.0f;
        int completions = 0;
        // Starts at a value the tween cannot produce and records what the callback sees, proving
        // that the end value is written before OnComplete runs.
        float valueAtComplete = -1.0f;
        TweenHandle tween = Linear(value, 10.0f, 2.0f).OnComplete([&] {
            ++completions;
            valueAtComplete = value;
        });
        Step(0.5f);
        tween.Kill(c.complete);
        EXPECT_EQ(value, c.expectedValue) << "complete " << c.complete;
        EXPECT_EQ(completions, c.expectedCompletions) << "complete " << c.complete;
        if (c.complete) {
            EXPECT_EQ(valueAtComplete, 10.0f);
        }
        EXPECT_FALSE(tween.IsActive());
        // A further step shows that an ended tween neither moves its value nor completes a second
        // time.
        Step(0.5f);
        EXPECT_EQ(value, c.expectedValue) << "complete " << c.complete;
        EXPECT_EQ(completions, c.expectedCompletions) << "complete " << c.complete;
    }
}

TEST_F(TweenManagerTest, CompletingAnEndlessYoyoLandsOnTheEndValue) {
    float value = 0.0f;
    int completions = 0;
    TweenHandle tween =
        Linear(value, 1.0f, 1.0f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { ++completions; });
    Step(1.25f);  // on the way back
    // At 1.25 s the value is 0.75 and falling towards 0. An endless tween has no last pass to jump
    // to, so completing it settles on the end value 1.
    tween.Complete();
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenManagerTest, KillByIdAndByTargetCountsWhatItKilled) {
    float a = 0.0f, b = 0.0f, c = 0.0f, d = 0.0f;
    int completions = 0;
    // These serve as targets by address alone. Their equal contents do not matter, as two separate
    // objects have different addresses.
    const int car = 0;
    const int camera = 0;
    Linear(a, 1.0f, 1.0f).SetId(7).SetTarget(&car).OnComplete([&] { ++completions; });
    Linear(b, 1.0f, 1.0f).SetId(7).SetTarget(&camera);
    Linear(c, 1.0f, 1.0f).SetId("hud").SetTarget(&camera);
    Linear(d, 1.0f, 1.0f).SetId(8);
    Step(0.25f);

    TweenManager& manager = TweenManager::Instance();
    EXPECT_EQ(manager.KillTarget(&car, true), 1);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(manager.Kill(7), 1);  // the car's tween is already gone
    // Killed without completion, b stays where the 0.25 s step left it.
    EXPECT_EQ(b, 0.25f);
    EXPECT_EQ(manager.Kill(std::string("hud")), 1);
    // Both tweens aimed at camera have gone by now, one through id 7 and one through "hud", so
    // nothing is counted. The tween with id 8 is the one still active.
    EXPECT_EQ(manager.KillTarget(&camera), 0);
    EXPECT_EQ(manager.Kill(7), 0);
    EXPECT_EQ(manager.ActiveCount(), 1u);
    EXPECT_EQ(manager.KillAll(), 1);
    EXPECT_EQ(manager.ActiveCount(), 0u);
}

TEST_F(TweenManagerTest, ATweenKilledByAnotherTweensCallbackDoesNotMoveThatFrame) {
    float first = 0.0f;
    float second = 0.0f;
    // Declared ahead of the killer because its setter captures this handle by reference; the
    // handle is filled in below, before the first update.
    TweenHandle victim;
    // The killer updates first (created first) and kills the victim from its setter.
    Tweens::To([&] { return first; },
               [&](float v) {
                   first = v;
                   victim.Kill();
               },
               1.0f, 1.0f);
    victim = Linear(second, 1.0f, 1.0f);
    // Both tweens were active when this update began. The victim must be skipped when its turn
    // comes, although it was killed in the middle of the same pass.
    Step(0.5f);
    EXPECT_GT(first, 0.0f);
    EXPECT_EQ(second, 0.0f);
    EXPECT_FALSE(victim.IsActive());
    EXPECT_EQ(TweenManager::Instance().ActiveCount(), 1u);
}

TEST_F(TweenManagerTest, ATweenMayKillItselfFromItsOwnCallbacks) {
    float value = 0.0f;
    int updates = 0;
    int completions = 0;
    TweenHandle self;
    self = Linear(value, 1.0f, 1.0f)
               .OnUpdate([&] {
                   ++updates;
                   // Runs while the manager is still updating this very tween. The value of that
                   // step, 0.25, stays, and the second Step below finds nothing to update.
                   self.Kill();
               })
               .OnComplete([&] { ++completions; });
    Step(0.25f);
    Step(0.25f);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(value, 0.25f);

    // Completing from its own OnUpdate finishes once the step unwinds: end value, one OnComplete.
    float other = 0.0f;
    int otherCompletions = 0;
    Linear(other, 5.0f, 1.0f)
        .SetId(3)
        .OnUpdate([] { TweenManager::Instance().KillAll(true); })
        .OnComplete([&] { ++otherCompletions; });
    Step(0.25f);
    EXPECT_EQ(other, 5.0f);
    EXPECT_EQ(otherCompletions, 1);
    EXPECT_EQ(TweenManager::Instance().ActiveCount(), 0u);
}

TEST_F(TweenManagerTest, TweensCreatedInCallbacksStartOnTheNextUpdate) {
    float value = 0.0f;
    float chained = 0.0f;
    TweenHandle next;
    // Starts at -1 so that a callback that did not run can be told from one that killed nothing.
    int killedInCallback = -1;
    Linear(value, 1.0f, 0.5f).SetTarget(&value).OnComplete([&] {
        // The finished tween is already inactive, so clearing the target first is harmless.
        killedInCallback = TweenManager::Instance().KillTarget(&value);
        next = Linear(chained, 1.0f, 1.0f).SetTarget(&value);
    });
    // The new tween is created during this update but gets none of its 0.5 s, so chained is still
    // 0 and moves to 0.5 on the next step.
    Step(0.5f);
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(killedInCallback, 0);
    EXPECT_TRUE(next.IsActive());
    EXPECT_EQ(chained, 0.0f);
    Step(0.5f);
    EXPECT_FLOAT_EQ(chained, 0.5f);
}

// A tween that is over goes back to its pool and the next one reuses it: nothing of the old
// tween (settings, callbacks or what they captured, playback state) may reach the new one.
TEST_F(TweenManagerTest, AReusedTweenStartsFreshWithoutTheOldTweensCallbacks) {
    enum class End { Kill, Complete, RunOut };
    const End ends[] = {End::Kill, End::Complete, End::RunOut};
    for (const End end : ends) {
        const int caseIndex = static_cast<int>(end);
        // The callbacks each hold a copy of this pointer. Its use count falls back to 1 only when
        // both have been destroyed, which shows whether the ended tween let go of what they
        // captured.
        auto token = std::make_shared<int>(0);
        int oldUpdates = 0;
        int oldCompletions = 0;
        float old = 0.0f;
        const int owner = 0;
        // Sets nearly every option to something other than its default, so that a setting left
        // behind would change how the next tween behaves.
        TweenHandle oldTween =
            Tweens::To([&old] { return old; }, [&old](float v) { old = v; }, 1.0f, 1.0f)
                .SetEase([](float t) { return t * t * t; })
                .SetLoops(2, LoopType::Yoyo)
                .SetUpdate(true)
                .SetId(41)
                .SetId(std::string("old"))
                .SetTarget(&owner)
                .SetDelay(0.25f)
                .OnUpdate([token, &oldUpdates] { ++oldUpdates; })
                .OnComplete([token, &oldCompletions] { ++oldCompletions; });
        // The first 0.25 s is delay, so the tween is ended while it is in its first pass.
        Step(0.5f);
        if (end == End::Kill) {
            oldTween.Kill();
        } else if (end == End::Complete) {
            oldTween.Complete();
        } else {
            // Delay and two passes take 2.25 s; with the 0.5 s already played this goes well past
            // the end.
            Step(3.0f);
        }
        Step(0.0f);  // the sweep after the end recycles it
        EXPECT_EQ(token.use_count(), 1) << "case " << caseIndex;
        // The counts differ between the three endings, so they are saved here and compared later
        // instead of being fixed numbers.
        const int updatesBefore = oldUpdates;
        const int completionsBefore = oldCompletions;
        const float oldValue = old;

        float value = 0.0f;
        TweenHandle fresh =
            Tweens::To([&value] { return value; }, [&value](float v) { value = v; }, 2.0f, 1.0f);
        EXPECT_FALSE(oldTween.IsActive()) << "case " << caseIndex;
        EXPECT_TRUE(fresh.IsPlaying()) << "case " << caseIndex;
        // Scaled time only, no delay, the default ease (OutQuad: 0.75 of the way at half time).
        TweenManager::Instance().Update(0.5f, 0.0f);
        EXPECT_FLOAT_EQ(value, 1.5f) << "case " << caseIndex;
        TweenManager& manager = TweenManager::Instance();
        // The old ids and target must find nothing, or a later kill would hit the unrelated new
        // tween.
        EXPECT_EQ(manager.Kill(41), 0) << "case " << caseIndex;
        EXPECT_EQ(manager.Kill(std::string("old")), 0) << "case " << caseIndex;
        EXPECT_EQ(manager.KillTarget(&owner), 0) << "case " << caseIndex;
        // One loop, then over.
        Step(0.5f);
        EXPECT_EQ(value, 2.0f) << "case " << caseIndex;
        EXPECT_FALSE(fresh.IsActive()) << "case " << caseIndex;
        EXPECT_EQ(oldUpdates, updatesBefore) << "case " << caseIndex;
        EXPECT_EQ(oldCompletions, completionsBefore) << "case " << caseIndex;
        EXPECT_EQ(old, oldValue) << "case " << caseIndex;
    }
}

TEST_F(TweenManagerTest, AReusedSequenceHoldsOnlyWhatTheNewOneAdds) {
    auto token = std::make_shared<int>(0);
    int oldCallbacks = 0;
    float a = 0.0f;
    SequenceHandle oldSequence = Tweens::Sequence();
    // The old timeline is 3 s long with its callback at the end, and is killed at 0.5 s. The
    // callback should therefore not run, and a should stay at 0.5.
    oldSequence.Append(Linear(a, 1.0f, 1.0f))
        .AppendInterval(2.0f)
        .AppendCallback([token, &oldCallbacks] { ++oldCallbacks; })
        .SetLoops(3);
    Step(0.5f);
    oldSequence.Kill();
    Step(0.0f);
    EXPECT_EQ(token.use_count(), 1);

    float b = 0.0f;
    int completions = 0;
    SequenceHandle sequence = Tweens::Sequence();
    sequence.Append(Linear(b, 1.0f, 0.5f)).OnComplete([&] { ++completions; });
    EXPECT_EQ(TweenManager::Instance().ActiveCount(), 1u);
    // The new sequence lasts 0.5 s. An inherited interval or loop count would keep it active after
    // the second step, and an inherited child would move a.
    Step(0.25f);
    EXPECT_FLOAT_EQ(b, 0.5f);
    Step(0.25f);
    EXPECT_EQ(b, 1.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(sequence.IsActive());
    EXPECT_EQ(oldCallbacks, 0);
    EXPECT_EQ(a, 0.5f);
}

}  // namespace
}  // namespace engine
