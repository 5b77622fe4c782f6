/*
 * Exercises sequences, which place tweens, gaps and callbacks on one timeline and play them as a
 * single unit. Each test builds a sequence, drives the tween manager by hand with fixed steps, and
 * compares the captured floats and counters with the timeline worked out on paper. The manager is
 * a singleton shared by all tests, so the fixture empties it before and after each one. Children
 * must be added before the sequence starts, and once nested they are controlled through it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"

namespace engine {
namespace {

class SequenceTest : public ::testing::Test {
protected:
    void SetUp() override { TweenManager::Instance().KillAll(); }
    void TearDown() override { TweenManager::Instance().KillAll(); }

    // Passes the same delta as scaled and unscaled time, so the result does not depend on which
    // clock a tween follows.
    static void Step(float seconds) { TweenManager::Instance().Update(seconds, seconds); }

    // Linear easing makes the expected value simply the elapsed fraction. The lambdas hold a
    // reference to value, so it has to outlive the playing tween.
    static TweenHandle Linear(float& value, float endValue, float duration) {
        return Tweens::To([&value] { return value; }, [&value](float v) { value = v; }, endValue,
                          duration)
            .SetEase(Ease::Linear);
    }
};

TEST_F(SequenceTest, AppendJoinIntervalAndCallbackTiming) {
    float a = 0.0f, b = 0.0f, c = 0.0f;
    int callbacks = 0;
    int completions = 0;
    // a: 0..1, b: 0..0.5 (joined to a), gap to 1.5, callback at 1.5, c: 1.5..2.5
    SequenceHandle sequence = Tweens::Sequence();
    sequence.Append(Linear(a, 1.0f, 1.0f))
        .Join(Linear(b, 1.0f, 0.5f))
        .AppendInterval(0.5f)
        .AppendCallback([&] { ++callbacks; })
        .Append(Linear(c, 1.0f, 1.0f))
        .OnComplete([&] { ++completions; });
    EXPECT_EQ(TweenManager::Instance().ActiveCount(), 1u);  // children are driven by it

    struct Check {
        float time;
        float a, b, c;
        int callbacks;
    };
    // The rows sit on and between the timeline's edges. At 1.5 the callback has already fired
    // while c is still at 0, because both begin at that moment.
    const Check checks[] = {
        {0.25f, 0.25f, 0.5f, 0.0f, 0}, {0.5f, 0.5f, 1.0f, 0.0f, 0}, {1.0f, 1.0f, 1.0f, 0.0f, 0},
        {1.25f, 1.0f, 1.0f, 0.0f, 0},  {1.5f, 1.0f, 1.0f, 0.0f, 1}, {2.0f, 1.0f, 1.0f, 0.5f, 1},
        {2.25f, 1.0f, 1.0f, 0.75f, 1},
    };
    float now = 0.0f;
    for (const Check& check : checks) {
        // Times in the table are absolute, so each step is the difference from the last row. The
        // values are exact in binary, which lets steps land precisely on the edges.
        Step(check.time - now);
        now = check.time;
        EXPECT_FLOAT_EQ(a, check.a) << "at " << now;
        EXPECT_FLOAT_EQ(b, check.b) << "at " << now;
        EXPECT_FLOAT_EQ(c, check.c) << "at " << now;
        EXPECT_EQ(callbacks, check.callbacks) << "at " << now;
        EXPECT_TRUE(sequence.IsActive()) << "at " << now;
    }
    EXPECT_EQ(completions, 0);
    // Reaches 2.5, the end of c, where the sequence completes once and its handle goes inactive.
    Step(0.25f);
    EXPECT_EQ(c, 1.0f);
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(sequence.IsActive());
}

TEST_F(SequenceTest, ChildrenCaptureTheirStartValueWhenReached) {
    float value = 0.0f;
    Tweens::Sequence()
        .Append(Linear(value, 10.0f, 1.0f))
        .AppendCallback([&] { value = 100.0f; })
        .Append(Linear(value, 0.0f, 1.0f));
    // This step ends exactly on the callback, which sets 100. The second tween then reads 100 as
    // its start, so half a second later it is at 50; a start value read at build time would have
    // been 0.
    Step(1.0f);
    EXPECT_EQ(value, 100.0f);
    Step(0.5f);
    EXPECT_FLOAT_EQ(value, 50.0f);
    Step(0.5f);
    EXPECT_EQ(value, 0.0f);
}

TEST_F(SequenceTest, InsertPlacesAChildAtAnAbsoluteTime) {
    float a = 0.0f, b = 0.0f;
    std::vector<std::string> order;
    // Timeline: a runs 0..2, b runs 0.5..1.5, "mid" is at 1. Inserting inside that span does not
    // move the end, so the appended "end" callback lands at 2.
    Tweens::Sequence()
        .Append(Linear(a, 1.0f, 2.0f))
        .Insert(0.5f, Linear(b, 1.0f, 1.0f))
        .InsertCallback(1.0f, [&] { order.push_back("mid"); })
        .AppendCallback([&] { order.push_back("end"); });
    Step(1.0f);
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_FLOAT_EQ(b, 0.5f);
    EXPECT_EQ(order, std::vector<std::string>{"mid"});
    // A single step passes the end of b at 1.5 and reaches 2, so b must land on its end value
    // although no update falls on it.
    Step(1.0f);
    EXPECT_EQ(b, 1.0f);
    EXPECT_EQ(order, (std::vector<std::string>{"mid", "end"}));
}

TEST_F(SequenceTest, LoopsRestartRewindChildrenAndYoyoPlaysThemBackwards) {
    struct Case {
        LoopType type;
        float atOneAndAQuarter;
        float final;
        int callbacks;  // the callback sits at 0.5 s
    };
    const Case cases[] = {
        {LoopType::Restart, 0.25f, 1.0f, 2},
        {LoopType::Yoyo, 0.75f, 0.0f, 2},  // crossed once each way
    };
    for (const Case& c : cases) {
        float value = 0.0f;
        int callbacks = 0;
        int completions = 0;
        SequenceHandle sequence = Tweens::Sequence()
                                      .Append(Linear(value, 1.0f, 1.0f))
                                      .InsertCallback(0.5f, [&] { ++callbacks; })
                                      .SetLoops(2, c.type)
                                      .OnComplete([&] { ++completions; });
        // One pass lasts 1 s, so this step crosses the turn. A quarter into the second pass,
        // Restart is at 0.25 and Yoyo, running backwards, at 0.75. The callback has fired once and
        // is met again at 1.5 s in both modes.
        Step(1.25f);
        EXPECT_FLOAT_EQ(value, c.atOneAndAQuarter) << "type " << static_cast<int>(c.type);
        // Two full passes are over at 2 s: Restart ends on 1, Yoyo back on the start value 0.
        Step(0.75f);
        EXPECT_EQ(value, c.final) << "type " << static_cast<int>(c.type);
        EXPECT_EQ(callbacks, c.callbacks) << "type " << static_cast<int>(c.type);
        EXPECT_EQ(completions, 1) << "type " << static_cast<int>(c.type);
        EXPECT_FALSE(sequence.IsActive()) << "type " << static_cast<int>(c.type);
    }

    float endless = 0.0f;
    int endlessCompletions = 0;
    SequenceHandle forever =
        Tweens::Sequence().Append(Linear(endless, 1.0f, 0.5f)).SetLoops(-1).OnComplete([&] {
            ++endlessCompletions;
        });
    // 100 steps of 0.125 s make 12.5 s, or 25 passes of 0.5 s. A time exactly on the boundary
    // counts as the start of the next pass, hence 0 and not 1 below.
    for (int i = 0; i < 100; ++i) {
        Step(0.125f);
    }
    EXPECT_TRUE(forever.IsActive());
    EXPECT_EQ(endlessCompletions, 0);
    EXPECT_EQ(endless, 0.0f);  // 12.5 s is the start of a pass
}

TEST_F(SequenceTest, KillingTheSequenceFromItsCallbackStopsEverythingAfterIt) {
    float a = 0.0f, b = 0.0f;
    int completions = 0;
    // Declared before it is assigned so that the callback can capture the handle by reference and
    // find the finished sequence in it when it runs.
    SequenceHandle sequence;
    sequence = Tweens::Sequence()
                   .Append(Linear(a, 1.0f, 0.5f))
                   .AppendCallback([&] { sequence.Kill(); })
                   .Append(Linear(b, 1.0f, 0.5f))
                   .OnComplete([&] { ++completions; });
    Step(2.0f);  // one big step crosses the callback and the second tween
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 0.0f);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(sequence.IsActive());
}

TEST_F(SequenceTest, CompletingJumpsEveryChildToItsEnd) {
    float a = 0.0f, b = 0.0f;
    int callbacks = 0;
    TweenHandle first = Linear(a, 1.0f, 1.0f);
    SequenceHandle sequence = Tweens::Sequence()
                                  .Append(first)
                                  .AppendCallback([&] { ++callbacks; })
                                  .Append(Linear(b, 2.0f, 1.0f))
                                  .SetId(42);
    // Leaves a half way and b not yet begun, so completing has to finish one child, fire the
    // callback and run the other from scratch.
    Step(0.5f);
    first.Kill();  // nested tweens are controlled through their sequence
    EXPECT_TRUE(first.IsActive());
    // The return value counts the sequence as one, without its nested tweens.
    EXPECT_EQ(TweenManager::Instance().Kill(42, true), 1);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 2.0f);
    EXPECT_EQ(callbacks, 1);
    EXPECT_FALSE(first.IsActive());
    EXPECT_FALSE(sequence.IsActive());
}

TEST_F(SequenceTest, NestedSequencesPlayInsideTheirParent) {
    float a = 0.0f, b = 0.0f;
    SequenceHandle inner = Tweens::Sequence().AppendInterval(0.5f).Append(Linear(b, 1.0f, 1.0f));
    // Outer timeline: a runs 0..1 and inner 1..2.5, where b waits until 1.5 and then runs to 2.5.
    // At 2 s b is therefore at 0.5.
    Tweens::Sequence().Append(Linear(a, 1.0f, 1.0f)).Append(inner).SetLoops(2, LoopType::Yoyo);
    Step(2.0f);
    EXPECT_EQ(a, 1.0f);
    EXPECT_FLOAT_EQ(b, 0.5f);
    Step(1.0f);  // turned round at 2.5 s, now 0.5 s back
    EXPECT_FLOAT_EQ(b, 0.5f);
    // Reaches 5 s, the end of the backward pass, so both values are back at their start and
    // nothing stays active.
    Step(2.0f);
    EXPECT_EQ(a, 0.0f);
    EXPECT_EQ(b, 0.0f);
    EXPECT_EQ(TweenManager::Instance().ActiveCount(), 0u);
}

TEST_F(SequenceTest, RejectsChildrenThatCannotBeNested) {
    // Must exist before the first rejected call, since the count below expects one message for
    // each of the three refusals.
    ScopedLogCapture log;
    float value = 0.0f;
    TweenHandle tween = Linear(value, 1.0f, 1.0f);
    SequenceHandle first = Tweens::Sequence().Append(tween);
    SequenceHandle second = Tweens::Sequence().Append(tween);  // already in `first`
    first.Append(first);                                       // itself
    Step(0.5f);
    float late = 0.0f;
    TweenHandle lateTween = Linear(late, 1.0f, 1.0f);
    first.Append(lateTween);  // `first` has started
    EXPECT_EQ(log.Count(), 3);
    EXPECT_TRUE(lateTween.IsActive());  // a rejected tween just plays on its own
    // `first` is over after 1 s in total, which shows that the refused children did not lengthen
    // it.
    Step(0.5f);
    EXPECT_EQ(value, 1.0f);
    EXPECT_FALSE(first.IsActive());
    EXPECT_FALSE(second.IsActive());  // empty, so it finished at once
}

}  // namespace
}  // namespace engine
