/*
 * Tests single tweens from creation to their end: easing, start and end values, delay, looping,
 * pausing, the two clocks and the handle that controls them. A tween is built from a getter, a
 * setter, an end value and a duration, configured through chained calls and then driven by updates
 * of the shared manager. It reads its start value through the getter when it first plays, not when
 * it is created. End values are compared exactly, since users expect a tween to stop on the number
 * they gave.
 */
#include "engine/tween/Tween.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/tween/TweenManager.h"

namespace engine {
namespace {

class TweenTest : public ::testing::Test {
protected:
    void SetUp() override { TweenManager::Instance().KillAll(); }
    void TearDown() override { TweenManager::Instance().KillAll(); }

    // Takes whole steps until at least the requested time has passed, so the total can overshoot
    // when step does not divide seconds. A request of 0 makes no update.
    static void Advance(float seconds, float step) {
        for (float done = 0.0f; done < seconds; done += step) {
            TweenManager::Instance().Update(step, step);
        }
    }

    // Leaves the ease at its default, unlike a linear helper, so tests that need simple fractions
    // set Ease::Linear themselves.
    static TweenHandle FloatTween(float& value, float endValue, float duration) {
        return Tweens::To([&value] { return value; }, [&value](float v) { value = v; }, endValue,
                          duration);
    }
};

TEST_F(TweenTest, LandsExactlyOnTheEndValueWithEveryEase) {
    // 7.7 -> -0.3 is a pair where start + (end - start) * 1 is not bitwise the end.
    const Ease eases[] = {Ease::Linear,   Ease::OutQuad,    Ease::InOutSine, Ease::InCubic,
                          Ease::OutBack,  Ease::InOutExpo,  Ease::InCirc,    Ease::OutElastic,
                          Ease::InBounce, Ease::InOutQuart, Ease::InOutBack};
    for (Ease ease : eases) {
        float value = 7.7f;
        float valueAtComplete = 0.0f;
        int updates = 0;
        FloatTween(value, -0.3f, 1.0f).SetEase(ease).OnUpdate([&] { ++updates; }).OnComplete([&] {
            valueAtComplete = value;
        });
        // Updates fall at 0.3, 0.6, 0.9 and 1.2 s. The fourth overshoots the 1 s duration and must
        // still give the exact end value; a further step would find the tween over, so the count
        // is 4.
        Advance(1.2f, 0.3f);
        EXPECT_EQ(value, -0.3f) << "ease " << static_cast<int>(ease);
        EXPECT_EQ(valueAtComplete, -0.3f) << "ease " << static_cast<int>(ease);
        EXPECT_EQ(updates, 4) << "ease " << static_cast<int>(ease);
    }

    glm::vec3 position(0.1f, -3.3f, 7.7f);
    const glm::vec3 destination(0.7f, 1.9f, -0.3f);
    Tweens::To([&] { return position; }, [&](glm::vec3 v) { position = v; }, destination, 0.5f)
        .SetEase(Ease::InOutCubic);
    Advance(0.6f, 0.2f);
    EXPECT_EQ(position, destination);
}

TEST_F(TweenTest, DefaultEaseIsOutQuadAndCustomEasesAreUsed) {
    float value = 0.0f;
    FloatTween(value, 1.0f, 1.0f);
    // OutQuad at half time is 1 - 0.5 * 0.5 = 0.75.
    TweenManager::Instance().Update(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(value, 0.75f);

    float custom = 0.0f;
    // A custom curve that is off at the ends still starts and lands on the given values.
    FloatTween(custom, 10.0f, 1.0f).SetEase([](float t) { return 0.5f + t * t; });
    // The curve gives 0.5 + 0.25 = 0.75 here, so the value is 7.5. At t = 1 it would give 1.5, or
    // 15, but the tween still finishes on 10.
    TweenManager::Instance().Update(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(custom, 7.5f);
    TweenManager::Instance().Update(0.5f, 0.5f);
    EXPECT_EQ(custom, 10.0f);
}

TEST_F(TweenTest, ColourTweensWorkOnVectorsAndOnAnyRgbaType) {
    // Has r, g, b and a members and no default constructor, so ToColor cannot depend on a
    // particular colour class or on creating an empty one.
    struct TestColor {
        float r, g, b, a;
        TestColor(float red, float green, float blue, float alpha = 1.0f)
            : r(red), g(green), b(blue), a(alpha) {}
    };
    TestColor tint(1.0f, 0.0f, 0.0f);
    Tweens::ToColor([&] { return tint; }, [&](TestColor c) { tint = c; },
                    TestColor(0.0f, 0.0f, 1.0f, 0.0f), 1.0f)
        .SetEase(Ease::Linear);
    // Start and end agree in w, so that component has to stay at 1 while the others rise.
    glm::vec4 fill(0.0f, 0.0f, 0.0f, 1.0f);
    Tweens::To([&] { return fill; }, [&](glm::vec4 v) { fill = v; }, glm::vec4(1.0f), 1.0f)
        .SetEase(Ease::Linear);

    TweenManager::Instance().Update(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(tint.r, 0.5f);
    EXPECT_FLOAT_EQ(tint.b, 0.5f);
    EXPECT_FLOAT_EQ(tint.a, 0.5f);
    EXPECT_FLOAT_EQ(fill.x, 0.5f);
    EXPECT_FLOAT_EQ(fill.w, 1.0f);
    TweenManager::Instance().Update(0.5f, 0.5f);
    EXPECT_EQ(tint.r, 0.0f);
    EXPECT_EQ(tint.b, 1.0f);
    EXPECT_EQ(fill, glm::vec4(1.0f));
}

TEST_F(TweenTest, StartValueIsReadAtTheFirstUpdateAfterTheDelay) {
    float value = 0.0f;
    FloatTween(value, 10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    value = 2.0f;  // changed after creation
    TweenManager::Instance().Update(0.25f, 0.25f);
    EXPECT_EQ(value, 2.0f);  // still waiting
    value = 4.0f;            // changed during the delay
    // In total 0.75 s have passed, 0.25 s of them after the delay. The start is read now as 4,
    // giving 4 + 6 * 0.25 = 5.5; the earlier values 0 and 2 play no part.
    TweenManager::Instance().Update(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(value, 4.0f + (10.0f - 4.0f) * 0.25f);
}

TEST_F(TweenTest, ScaledTweensStandStillAtTimeScaleZeroWhileUnscaledOnesKeepPace) {
    float scaled = 0.0f;
    float unscaled = 0.0f;
    FloatTween(scaled, 1.0f, 1.0f).SetEase(Ease::Linear);
    TweenHandle realTime = FloatTween(unscaled, 1.0f, 1.0f).SetEase(Ease::Linear).SetUpdate(true);
    for (int i = 0; i < 3; ++i) {
        // A scaled delta of 0 beside a real one is what a paused game produces. SetUpdate(true)
        // makes a tween follow the second argument.
        TweenManager::Instance().Update(0.0f, 0.25f);
    }
    EXPECT_EQ(scaled, 0.0f);
    EXPECT_FLOAT_EQ(unscaled, 0.75f);
    TweenManager::Instance().Update(0.0f, 0.25f);
    EXPECT_EQ(unscaled, 1.0f);
    EXPECT_FALSE(realTime.IsActive());
    // The one still active is the scaled tween, which has not advanced at all.
    EXPECT_EQ(TweenManager::Instance().ActiveCount(), 1u);
}

TEST_F(TweenTest, LoopsRestartAndYoyo) {
    struct Case {
        int loops;
        LoopType type;
        float atOneAndAHalf;
        float final;
        bool completes;
    };
    // At 1.5 s both modes show 0.5, as the middle of a pass is the same in either direction; the
    // final value tells them apart. An odd number of Yoyo passes ends on the end value, an even
    // number on the start.
    const Case cases[] = {
        {2, LoopType::Restart, 0.5f, 1.0f, true},
        {2, LoopType::Yoyo, 0.5f, 0.0f, true},  // there and back: ends on the start value
        {3, LoopType::Yoyo, 0.5f, 1.0f, true},
        {-1, LoopType::Restart, 0.5f, 0.5f, false},
        {-1, LoopType::Yoyo, 0.5f, 0.5f, false},
    };
    for (const Case& c : cases) {
        float value = 0.0f;
        bool completed = false;
        TweenHandle tween = FloatTween(value, 1.0f, 1.0f)
                                .SetEase(Ease::Linear)
                                .SetLoops(c.loops, c.type)
                                .OnComplete([&] { completed = true; });
        Advance(1.5f, 0.25f);
        EXPECT_FLOAT_EQ(value, c.atOneAndAHalf) << "loops " << c.loops;
        // Far past the end of any finite loop count; endless ones end up mid-pass again.
        Advance(99.0f, 0.25f);
        EXPECT_EQ(value, c.final) << "loops " << c.loops;
        EXPECT_EQ(completed, c.completes) << "loops " << c.loops;
        EXPECT_EQ(tween.IsActive(), !c.completes) << "loops " << c.loops;
        // Endless tweens are still running here and refer to locals of this iteration, so they
        // must be stopped before those go out of scope. For the finished ones the call does
        // nothing.
        tween.Kill();
    }
}

TEST_F(TweenTest, ZeroDurationCompletesOnTheFirstUpdate) {
    float value = 3.0f;
    int completions = 0;
    FloatTween(value, 8.0f, 0.0f).OnComplete([&] { ++completions; });
    // Even an update with no elapsed time is enough to write the end value and fire OnComplete.
    TweenManager::Instance().Update(0.0f, 0.0f);
    EXPECT_EQ(value, 8.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(TweenManager::Instance().ActiveCount(), 0u);
}

TEST_F(TweenTest, HandleIsInertAfterCompletionEvenWhenItsSlotIsReused) {
    float value = 0.0f;
    int completions = 0;
    TweenHandle done = FloatTween(value, 1.0f, 0.5f).OnComplete([&] { ++completions; });
    Advance(0.5f, 0.5f);
    // An assertion that stops the test, since the rest makes sense only for a tween that has
    // finished.
    ASSERT_EQ(completions, 1);
    EXPECT_FALSE(done.IsActive());
    EXPECT_FALSE(done.IsPlaying());

    float other = 0.0f;
    TweenHandle fresh = FloatTween(other, 1.0f, 1.0f).SetEase(Ease::Linear);
    // None of these may reach the new tween or fire the old callback again.
    done.SetLoops(5, LoopType::Yoyo).SetDelay(3.0f).SetEase(Ease::InQuad).Pause();
    // Adding 100 makes a callback that wrongly fires easy to tell from a repeat of the original
    // one, which adds 1.
    done.OnComplete([&] { completions += 100; });
    done.Complete();
    done.Kill(true);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(fresh.IsPlaying());
    TweenManager::Instance().Update(0.5f, 0.5f);
    // A linear 0.5 shows that none of the stale calls took hold: InQuad would give 0.25, and a
    // delay or pause would give 0.
    EXPECT_FLOAT_EQ(other, 0.5f);

    // A handle that was not given a tween reports inactive and accepts Kill without effect.
    TweenHandle never;
    EXPECT_FALSE(never.IsActive());
    never.Kill(true);
}

TEST_F(TweenTest, PauseHoldsTheTweenUntilPlay) {
    float value = 0.0f;
    TweenHandle tween = FloatTween(value, 1.0f, 1.0f).SetEase(Ease::Linear).Pause();
    TweenManager::Instance().Update(0.5f, 0.5f);
    EXPECT_EQ(value, 0.0f);
    EXPECT_TRUE(tween.IsActive());
    EXPECT_FALSE(tween.IsPlaying());
    tween.Play();
    // The 0.5 s spent paused does not count, so this is the tween's first half second of play.
    TweenManager::Instance().Update(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(value, 0.5f);
}

TEST_F(TweenTest, MissingGetterOrSetterIsRejected) {
    float value = 0.0f;
    EXPECT_THROW(Tweens::To(
                     nullptr, [&](float v) { value = v; }, 1.0f, 1.0f),
                 std::invalid_argument);
    EXPECT_THROW(Tweens::To([&] { return value; }, nullptr, 1.0f, 1.0f), std::invalid_argument);
    // The exception must leave no half-built tween behind in the manager.
    EXPECT_EQ(TweenManager::Instance().ActiveCount(), 0u);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// Runs without the fixture, so it clears the manager itself at the end.
TEST(TweenColorTest, ColourTweensEndExactlyOnTheEndColour) {
    Color colour = Color::Black();
    const Color end(0.25f, 0.5f, 0.75f, 0.5f);
    Tweens::To([&] { return colour; }, [&](Color c) { colour = c; }, end, 1.0f)
        .SetEase(Ease::Linear);
    TweenManager::Instance().Update(0.5f, 0.5f);
    // Half way from 0 to 0.5 is 0.25 for green; alpha falls from 1 to 0.5 and is at 0.75.
    EXPECT_FLOAT_EQ(colour.g, 0.25f);
    EXPECT_FLOAT_EQ(colour.a, 0.75f);
    TweenManager::Instance().Update(0.5f, 0.5f);
    EXPECT_EQ(colour, end);
    TweenManager::Instance().KillAll();
}

}  // namespace
}  // namespace engine
