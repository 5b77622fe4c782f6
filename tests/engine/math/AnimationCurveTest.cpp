/*
 * Checks how a keyed curve turns a time into a value. Curves come from raw keys or from the
 * Linear, EaseInOut and Constant factories, and are then sampled with Evaluate at hand-worked
 * points. Results that should be a stored key value are compared exactly, while blended ones get a
 * small tolerance.
 */
#include "engine/math/AnimationCurve.h"

#include <gtest/gtest.h>

#include <limits>

namespace engine {
namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();

TEST(AnimationCurveTest, EmptyAndSingleKeyCurves) {
    EXPECT_EQ(AnimationCurve().Evaluate(0.5f), 0.0f);
    // With one key there is no segment to blend, so its value holds at earlier and later times
    // alike.
    const AnimationCurve single({{2.0f, 7.0f, 1.0f, 1.0f}});
    for (float t : {-10.0f, 2.0f, 10.0f}) {
        EXPECT_EQ(single.Evaluate(t), 7.0f) << t;
    }
}

TEST(AnimationCurveTest, LinearInterpolatesAndClampsOutsideTheKeys) {
    const AnimationCurve curve = AnimationCurve::Linear(0.0f, 0.0f, 2.0f, 10.0f);
    struct Case {
        float time;
        float expected;
    };
    const Case cases[] = {{-1.0f, 0.0f}, {0.0f, 0.0f},  {0.5f, 2.5f},
                          {1.0f, 5.0f},  {2.0f, 10.0f}, {3.0f, 10.0f}};
    for (const Case& c : cases) {
        EXPECT_NEAR(curve.Evaluate(c.time), c.expected, 1e-5f) << c.time;
    }
}

TEST(AnimationCurveTest, EaseInOutIsFlatAtTheEndsAndHitsTheMidpoint) {
    const AnimationCurve curve = AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 10.0f);
    EXPECT_NEAR(curve.Evaluate(0.5f), 5.0f, 1e-5f);
    EXPECT_NEAR(curve.Evaluate(0.25f), 1.5625f, 1e-5f);  // 10 * (3s^2 - 2s^3)
    // At 0.01 the ease gives about 0.003, where a straight line would give 0.1, so this bound
    // proves the flat start.
    EXPECT_LT(curve.Evaluate(0.01f), 0.01f);
    EXPECT_GT(curve.Evaluate(0.99f), 9.99f);
}

TEST(AnimationCurveTest, TangentsAreScaledByTheSegmentLength) {
    // A bump from an out-tangent of 4 over a 2-second segment: h10(0.5) * 4 * 2 = 1.
    const AnimationCurve curve({{0.0f, 0.0f, 0.0f, 4.0f}, {2.0f, 0.0f, 0.0f, 0.0f}});
    // If the segment length were left out, the result would be 0.5.
    EXPECT_NEAR(curve.Evaluate(1.0f), 1.0f, 1e-5f);
}

TEST(AnimationCurveTest, InfiniteTangentHoldsTheValueUntilTheNextKey) {
    // An infinite tangent on either side of a segment turns it into a step. Putting infinity
    // through the cubic would give an infinite or NaN result, so exact equality is expected here.
    const AnimationCurve stepOut({{0.0f, 1.0f, 0.0f, kInfinity}, {1.0f, 5.0f, 0.0f, 0.0f}});
    EXPECT_EQ(stepOut.Evaluate(0.99f), 1.0f);
    EXPECT_EQ(stepOut.Evaluate(1.0f), 5.0f);
    const AnimationCurve stepIn({{0.0f, 1.0f, 0.0f, 0.0f}, {1.0f, 5.0f, -kInfinity, 0.0f}});
    EXPECT_EQ(stepIn.Evaluate(0.5f), 1.0f);
}

TEST(AnimationCurveTest, KeysAreSortedAndEachSegmentUsesItsOwnKeys) {
    // Two straight pieces: slope 1 on [0, 1], slope 2 on [1, 2].
    AnimationCurve curve({{2.0f, 3.0f, 2.0f, 2.0f}, {0.0f, 0.0f, 1.0f, 1.0f}});
    // The new key falls between times 0 and 2, and the returned index is its place in sorted
    // order.
    EXPECT_EQ(curve.AddKey({1.0f, 1.0f, 1.0f, 2.0f}), 1);
    ASSERT_EQ(curve.Length(), 3);
    EXPECT_EQ(curve.Keys()[0].time, 0.0f);
    EXPECT_EQ(curve.Keys()[2].time, 2.0f);
    EXPECT_NEAR(curve.Evaluate(0.5f), 0.5f, 1e-5f);
    EXPECT_NEAR(curve.Evaluate(1.5f), 2.0f, 1e-5f);
}

TEST(AnimationCurveTest, AddKeyRefusesATimeThatIsAlreadyTaken) {
    AnimationCurve curve = AnimationCurve::Constant(0.0f, 1.0f, 3.0f);
    // A refused key returns -1 and leaves the stored value 3 in place.
    EXPECT_EQ(curve.AddKey({1.0f, 9.0f}), -1);
    EXPECT_EQ(curve.Length(), 2);
    EXPECT_EQ(curve.Evaluate(1.0f), 3.0f);
    EXPECT_EQ(curve.AddKey({5.0f, 9.0f}), 2);
    EXPECT_EQ(curve.Evaluate(10.0f), 9.0f);
}

}  // namespace
}  // namespace engine
