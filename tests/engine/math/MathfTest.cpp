/*
 * Checks the scalar helpers: comparison, rounding, interpolation, wrapping, angles and smoothing.
 * Most tests feed fixed inputs to one function, while the SmoothDamp tests run a frame loop in
 * which the returned value and the velocity passed by reference carry over to the next call. Exact
 * comparison is used where a function must land on a given value rather than near it.
 */
#include "engine/math/Mathf.h"

#include <gtest/gtest.h>

#include <cfloat>

namespace engine {
namespace {

TEST(MathfTest, ApproximatelyUsesRelativeToleranceWithAFloorNearZero) {
    struct Case {
        float a;
        float b;
        bool expected;
    };
    // The tolerance grows with the operands: at one million a gap of 0.5 passes and 2 fails. The
    // floor is about 9.5e-7, so against zero 5e-7 passes and 1e-6 does not.
    const Case cases[] = {
        {1.0f, 1.0f + 1e-7f, true}, {0.0f, 0.0f, true},
        {0.0f, 5e-7f, true},  // under the 8 * FLT_EPSILON floor
        {0.0f, 1e-6f, false},       {1e6f, 1e6f + 0.5f, true},
        {1e6f, 1e6f + 2.0f, false}, {-1.0f, -1.0f - 1e-7f, true},
        {1.0f, -1.0f, false},       {1.0f, 1.00001f, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Mathf::Approximately(c.a, c.b), c.expected) << c.a << " vs " << c.b;
        // Swapping the arguments must not change the answer.
        EXPECT_EQ(Mathf::Approximately(c.b, c.a), c.expected) << c.b << " vs " << c.a;
    }
}

TEST(MathfTest, RoundToIntSendsHalvesToEven) {
    struct Case {
        float value;
        int expected;
    };
    // A tie goes to the even neighbour, so 0.5 gives 0 while 1.5 and 2.5 both give 2. Adding 0.5
    // and truncating would fail these rows.
    const Case cases[] = {
        {0.5f, 0},   {1.5f, 2}, {2.5f, 2}, {3.5f, 4},   {-0.5f, 0}, {-1.5f, -2},
        {-2.5f, -2}, {2.4f, 2}, {2.6f, 3}, {-2.6f, -3}, {0.0f, 0},  {1e7f, 10000000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Mathf::RoundToInt(c.value), c.expected) << c.value;
    }
}

TEST(MathfTest, LerpsClampTAndInverseLerpIsZeroForAnEmptyRange) {
    EXPECT_FLOAT_EQ(Mathf::Lerp(2.0f, 4.0f, 0.25f), 2.5f);
    EXPECT_FLOAT_EQ(Mathf::Lerp(2.0f, 4.0f, 3.0f), 4.0f);
    EXPECT_FLOAT_EQ(Mathf::Lerp(2.0f, 4.0f, -1.0f), 2.0f);
    EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(2.0f, 4.0f, 3.0f), 8.0f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(2.0f, 4.0f, 3.5f), 0.75f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(2.0f, 4.0f, 10.0f), 1.0f);
    // A descending range works too: (3.5 - 4) / (2 - 4) is 0.25.
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(4.0f, 2.0f, 3.5f), 0.25f);
    // An empty range would divide zero by zero, so the result is fixed at 0.
    EXPECT_EQ(Mathf::InverseLerp(3.0f, 3.0f, 3.0f), 0.0f);
}

TEST(MathfTest, MoveTowardsStepsWithoutOvershooting) {
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0.0f, -10.0f, 3.0f), -3.0f);
    // A full step would reach 12, so the result stops exactly on the target.
    EXPECT_EQ(Mathf::MoveTowards(9.0f, 10.0f, 3.0f), 10.0f);
}

TEST(MathfTest, RepeatAndPingPongWrap) {
    EXPECT_FLOAT_EQ(Mathf::Repeat(725.0f, 360.0f), 5.0f);
    EXPECT_FLOAT_EQ(Mathf::Repeat(-1.0f, 360.0f), 359.0f);
    EXPECT_EQ(Mathf::Repeat(360.0f, 360.0f), 0.0f);
    // Adding 360 to -1e-9 rounds to 360 in a float, which lies outside the half-open range and has
    // to become 0.
    EXPECT_EQ(Mathf::Repeat(-1e-9f, 360.0f), 0.0f);  // must not return the length itself
    EXPECT_FLOAT_EQ(Mathf::PingPong(1.5f, 2.0f), 1.5f);
    // The wave has a period of twice the length: 2.5 is on the way back at 4 - 2.5, and 5 wraps to
    // 1.
    EXPECT_FLOAT_EQ(Mathf::PingPong(2.5f, 2.0f), 1.5f);
    EXPECT_FLOAT_EQ(Mathf::PingPong(5.0f, 2.0f), 1.0f);
}

TEST(MathfTest, AngleHelpersTakeTheShortWayRound) {
    struct Case {
        float current;
        float target;
        float delta;
    };
    // The difference lies above -180 and up to 180, so a half turn is reported as +180 whichever
    // sign the target has.
    const Case cases[] = {
        {10.0f, 350.0f, -20.0f}, {350.0f, 10.0f, 20.0f}, {0.0f, 180.0f, 180.0f},
        {0.0f, -180.0f, 180.0f}, {0.0f, 540.0f, 180.0f}, {-720.0f, 90.0f, 90.0f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(Mathf::DeltaAngle(c.current, c.target), c.delta)
            << c.current << " -> " << c.target;
    }
    // The result continues from the start angle and is not wrapped: 350 plus half of 20 is 360,
    // not 0.
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f);
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(350.0f, 10.0f, 2.0f), 370.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f);
    // Once the target is within reach it is returned as given, so this is 10 and not 370.
    EXPECT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 30.0f), 10.0f);
}

TEST(MathfTest, SmoothDampSettlesOnTargetWithoutOvershoot) {
    float value = 0.0f;
    float velocity = 0.0f;
    float previous = value;
    // 120 frames make two seconds, four times the smoothing time, which is enough to come within
    // 0.1 of the target.
    for (int frame = 0; frame < 120; ++frame) {
        value = Mathf::SmoothDamp(value, 10.0f, velocity, 0.5f, 1.0f / 60.0f);
        ASSERT_GE(value, previous) << "frame " << frame;
        ASSERT_LE(value, 10.0f) << "frame " << frame;
        previous = value;
    }
    EXPECT_NEAR(value, 10.0f, 0.1f);
}

TEST(MathfTest, SmoothDampRespectsMaxSpeed) {
    float value = 0.0f;
    float velocity = 0.0f;
    const float dt = 1.0f / 60.0f;
    for (int frame = 0; frame < 60; ++frame) {
        const float next = Mathf::SmoothDamp(value, 100.0f, velocity, 0.3f, 5.0f, dt);
        // The speed is measured from the change in value, with 0.1 percent of slack for rounding.
        ASSERT_LE((next - value) / dt, 5.0f * 1.001f) << "frame " << frame;
        value = next;
    }
    // One second at 5 units per second allows at most 5 units, less what is lost while speeding up
    // from rest.
    EXPECT_GT(value, 4.0f);  // it does move at close to the limit
    EXPECT_LT(value, 5.0f);
}

TEST(MathfTest, SmoothDampWithoutElapsedTimeChangesNothing) {
    float velocity = 3.0f;
    // With a zero time step both the value and the caller's velocity must come back unchanged, so
    // nothing may be divided by the step.
    EXPECT_EQ(Mathf::SmoothDamp(1.0f, 10.0f, velocity, 0.5f, 0.0f), 1.0f);
    EXPECT_EQ(velocity, 3.0f);
}

TEST(MathfTest, EpsilonIsTheSmallestPositiveFloat) {
    EXPECT_GT(Mathf::Epsilon, 0.0f);
    // Half of the smallest subnormal float is a tie with zero and rounds to zero.
    EXPECT_EQ(Mathf::Epsilon / 2.0f, 0.0f);
    EXPECT_FLOAT_EQ(90.0f * Mathf::Deg2Rad * Mathf::Rad2Deg, 90.0f);
}

}  // namespace
}  // namespace engine
