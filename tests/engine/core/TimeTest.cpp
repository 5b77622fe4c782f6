/*
 * Checks the frame clock: BeginFrame takes the real length of a frame, from which scaled and
 * unscaled deltas and running totals follow. All of it is global state, so the fixture resets it
 * around each test.
 */
#include "engine/core/Time.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

class TimeTest : public ::testing::Test {
protected:
    void SetUp() override { Time::Reset(); }
    void TearDown() override { Time::Reset(); }
};

TEST_F(TimeTest, ScaledDeltaFollowsTimeScaleWhileUnscaledKeepsRealTime) {
    struct Case {
        float scale;
        float realFrame;
        float expectedDelta;
    };
    // The cap of 1/3 s applies before the scale: a 1 s frame at scale 0.5 gives 0.5 / 3. The
    // unscaled delta still reports the full second.
    const Case cases[] = {
        {1.0f, 1.0f / 60.0f, 1.0f / 60.0f}, {0.1f, 1.0f / 60.0f, 0.1f / 60.0f},
        {0.0f, 1.0f / 60.0f, 0.0f},         {1.0f, 2.0f, 1.0f / 3.0f},  // long hitches are capped
        {0.5f, 1.0f, 0.5f / 3.0f},
    };
    for (const Case& c : cases) {
        Time::Reset();
        Time::SetTimeScale(c.scale);
        Time::BeginFrame(c.realFrame);
        EXPECT_FLOAT_EQ(Time::DeltaTime(), c.expectedDelta) << "scale " << c.scale;
        EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), c.realFrame) << "scale " << c.scale;
    }
}

TEST_F(TimeTest, ClocksAccumulateAndFrameCountStartsAtOne) {
    Time::SetTimeScale(0.0f);
    Time::BeginFrame(0.5f);
    Time::BeginFrame(0.5f);
    EXPECT_EQ(Time::FrameCount(), 2);
    EXPECT_DOUBLE_EQ(Time::ScaledTime(), 0.0);
    // Each 0.5 s frame is longer than the cap, yet the unscaled clock counts it in full, so two
    // make 1.0.
    EXPECT_DOUBLE_EQ(Time::UnscaledTime(), 1.0);
    EXPECT_DOUBLE_EQ(Time::RealtimeSinceStartup(), 1.0);
}

TEST_F(TimeTest, InsideAFixedStepDeltaIsTheFixedStep) {
    Time::SetTimeScale(0.5f);
    Time::BeginFrame(1.0f / 60.0f);
    Time::SetInFixedStep(true);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.02f);
    // At half speed a 0.02 s step of game time takes 0.02 / 0.5 = 0.04 s of real time.
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 0.04f);
    Time::SetInFixedStep(false);
    // Leaving the step brings back the delta of the current frame without another BeginFrame.
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.5f / 60.0f);
}

TEST_F(TimeTest, NegativeTimeScaleIsClampedToZero) {
    Time::SetTimeScale(-2.0f);
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    // The unscaled step is the fixed step divided by the scale, so a scale of zero needs its own
    // result of 0 instead of infinity.
    EXPECT_EQ(Time::FixedUnscaledDeltaTime(), 0.0f);
}

}  // namespace
}  // namespace engine
