/*
 * Tests the CommonUtility helpers that need no scene: screen proportions, time text, the Unix
 * clock and random booleans. Tables of cases drive the pure functions, while the other tests
 * compare a helper with the engine or standard library source it should agree with. Screen and
 * Random are global state, so the tests that change them put the defaults back at the end.
 */
#include "game/utility/CommonUtility.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <ostream>
#include <string>

#include "engine/core/Random.h"
#include "engine/core/Screen.h"

namespace game {
namespace {

struct ScreenCase {
    int width;
    int height;
    bool wide;
    float scale;
};

void PrintTo(const ScreenCase& c, std::ostream* os) {
    *os << c.width << "x" << c.height;
}

class WidthScreenTest : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(WidthScreenTest, ComparesWithNineBySixteen) {
    const ScreenCase& c = GetParam();
    EXPECT_EQ(CommonUtility::IsWidthScreen(c.width, c.height), c.wide);
    EXPECT_FLOAT_EQ(CommonUtility::WidthScreenWidthScale(c.width, c.height), c.scale);
}

INSTANTIATE_TEST_SUITE_P(Screens, WidthScreenTest,
                         ::testing::Values(ScreenCase{1080, 1920, false, 1.0f},  // exactly 9:16
                                           ScreenCase{1200, 1920, true, 0.9f},
                                           ScreenCase{1080, 2400, false, 1.0f},  // tall phone
                                           ScreenCase{1920, 1080, true, 0.31640625f},
                                           ScreenCase{0, 0, false, 1.0f}));

TEST(CommonUtilityTest, ScreenQueriesReadTheEngineScreen) {
    EXPECT_FALSE(CommonUtility::IsWidthScreen());  // the default 540 x 960 window
    // The overloads without arguments must see the new size at once, so a value kept from the
    // first call would fail here.
    engine::Screen::SetSize(1200, 1920);
    EXPECT_TRUE(CommonUtility::IsWidthScreen());
    EXPECT_FLOAT_EQ(CommonUtility::WidthScreenWidthScale(), 0.9f);
    engine::Screen::Reset();
}

struct TimeCase {
    float seconds;
    bool needMilliSecond;
    const char* text;
};

void PrintTo(const TimeCase& c, std::ostream* os) {
    *os << c.seconds << (c.needMilliSecond ? " with sixtieths" : "");
}

class FormatFloatSecondTimeTest : public ::testing::TestWithParam<TimeCase> {};

TEST_P(FormatFloatSecondTimeTest, WritesMinutesSecondsAndSixtieths) {
    const TimeCase& c = GetParam();
    EXPECT_EQ(CommonUtility::FormatFloatSecondTime(c.seconds, c.needMilliSecond), c.text);
}

// The last part counts sixtieths: 75.5 s is 1 min 15 s and 0.5 * 60 = 30. Fractions are cut, not
// rounded, so 59.999 gives 59 sixtieths instead of carrying into the next minute. Minutes run past
// 59 because there is no hour part, and negative or NaN input reads as zero.
INSTANTIATE_TEST_SUITE_P(
    Times, FormatFloatSecondTimeTest,
    ::testing::Values(TimeCase{75.5f, true, "01:15:30"}, TimeCase{5.0f, false, "00:05"},
                      TimeCase{0.0f, false, "00:00"}, TimeCase{0.0f, true, "00:00:00"},
                      TimeCase{59.999f, true, "00:59:59"}, TimeCase{3600.0f, false, "60:00"},
                      TimeCase{600.25f, true, "10:00:15"}, TimeCase{75.5f, false, "01:15"},
                      TimeCase{-3.0f, true, "00:00:00"}, TimeCase{NAN, false, "00:00"}));

TEST(CommonUtilityTest, IntToTimeStringPartPadsSingleDigits) {
    EXPECT_EQ(CommonUtility::IntToTimeStringPart(0), "00");
    EXPECT_EQ(CommonUtility::IntToTimeStringPart(7), "07");
    EXPECT_EQ(CommonUtility::IntToTimeStringPart(9), "09");
    EXPECT_EQ(CommonUtility::IntToTimeStringPart(10), "10");
    EXPECT_EQ(CommonUtility::IntToTimeStringPart(123), "123");
}

TEST(CommonUtilityTest, UnixNowIsTheSystemClockInWholeSeconds) {
    // Floored because the result is in whole seconds: a call at 10.7 returns 10, which would be
    // below an unfloored start time.
    const double before = std::floor(
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count());
    const double now = CommonUtility::UnixNow();
    const double after =
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    EXPECT_EQ(now, std::floor(now));
    EXPECT_GE(now, before);
    EXPECT_LE(now, after);
}

TEST(CommonUtilityTest, RandomBooleanIsValueAboveOneHalf) {
    constexpr int kDraws = 200;
    engine::Random::InitState(11);
    bool expected[kDraws];
    for (bool& e : expected) {
        e = engine::Random::Value() > 0.5f;
    }
    // The same seed replays the same sequence, so each boolean is matched with the draw that
    // should have produced it. A helper that drew more or less than once per call would drift out
    // of step.
    engine::Random::InitState(11);
    int trues = 0;
    for (bool e : expected) {
        const bool b = CommonUtility::RandomBoolean();
        EXPECT_EQ(b, e);
        trues += b ? 1 : 0;
    }
    // Both outcomes must occur, otherwise a constant sequence would make the comparison above
    // meaningless.
    EXPECT_GT(trues, 0);
    EXPECT_LT(trues, kDraws);
    engine::Random::InitState(engine::Random::kDefaultSeed);
}

}  // namespace
}  // namespace game
