/*
 * Pins down the easing curves that map a time fraction to a progress fraction. One test sweeps the
 * whole enum for exact ends and clamping, one compares single points with hand-computed values,
 * and one checks the symmetry of the InOut family.
 */
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(EaseTest, EveryEaseIsExactAtBothEndsAndClampsOutside) {
    // The sweep relies on the enum counting up from 0 without gaps and on InOutBounce being its
    // last value; an ease placed after it would be skipped. Equality is exact here, so a rounding
    // residue at either end fails.
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        const Ease ease = static_cast<Ease>(i);
        EXPECT_EQ(EvaluateEase(ease, 0.0f), 0.0f) << "ease " << i;
        EXPECT_EQ(EvaluateEase(ease, 1.0f), 1.0f) << "ease " << i;
        EXPECT_EQ(EvaluateEase(ease, -0.5f), 0.0f) << "ease " << i;
        EXPECT_EQ(EvaluateEase(ease, 1.5f), 1.0f) << "ease " << i;
    }
}

TEST(EaseTest, KnownValuesInside) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // An In ease and its Out partner mirror each other, so their values at 0.5 add up to 1, such
    // as 0.234375 and 0.765625 for bounce. The circular eases use 0.6 and 0.4 because the root
    // then comes out even: 1 - sqrt(1 - 0.36) = 0.2.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuart, 0.5f, 0.9375f},
        {Ease::InSine, 0.5f, 0.29289322f},
        {Ease::OutSine, 0.5f, 0.70710678f},
        {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::InCirc, 0.6f, 0.2f},
        {Ease::OutCirc, 0.4f, 0.8f},
        {Ease::InBack, 0.5f, -0.0876975f},  // dips below the start before leaving
        {Ease::OutBack, 0.5f, 1.0876975f},  // overshoots the end before settling
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::OutElastic, 0.5f, 1.015625f},
        {Ease::InElastic, 0.5f, -0.015625f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(EvaluateEase(c.ease, c.t), c.expected, 1e-5f)
            << "ease " << static_cast<int>(c.ease) << " at " << c.t;
    }
}

TEST(EaseTest, InOutEasesPassHalfwayAtHalfTime) {
    const Ease eases[] = {Ease::InOutSine,  Ease::InOutQuad,    Ease::InOutCubic,
                          Ease::InOutQuart, Ease::InOutBack,    Ease::InOutExpo,
                          Ease::InOutCirc,  Ease::InOutElastic, Ease::InOutBounce};
    // Mirroring means f(t) + f(1 - t) = 1. For InOutQuad, 0.2 gives 2 * 0.04 = 0.08 and 0.8 gives
    // 0.92.
    for (Ease ease : eases) {
        EXPECT_NEAR(EvaluateEase(ease, 0.5f), 0.5f, 1e-5f) << "ease " << static_cast<int>(ease);
        // The second half mirrors the first.
        EXPECT_NEAR(EvaluateEase(ease, 0.2f) + EvaluateEase(ease, 0.8f), 1.0f, 1e-5f)
            << "ease " << static_cast<int>(ease);
    }
}

}  // namespace
}  // namespace engine
