/*
 * Checks that RangeFloat draws from the engine's random generator within its bounds. Fixed seeds
 * make the draws repeatable, so the limits on their spread cannot fail by chance.
 */
#include "game/utility/RangeFloat.h"

#include <gtest/gtest.h>

#include "engine/core/Random.h"

namespace game {
namespace {

TEST(RangeFloatTest, RandomValueStaysWithinTheBoundsAndFollowsTheSeed) {
    const RangeFloat range(-2.5f, 4.0f);
    engine::Random::InitState(42);
    // Starting from the opposite bounds lets the first draw replace both values.
    float lowest = range.max;
    float highest = range.min;
    for (int i = 0; i < 1000; ++i) {
        const float v = range.RandomValue();
        ASSERT_GE(v, range.min);
        ASSERT_LE(v, range.max);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
    }
    // Spread over the range, not stuck at one end.
    EXPECT_LT(lowest, -2.0f);
    EXPECT_GT(highest, 3.5f);

    engine::Random::InitState(42);
    const float first = range.RandomValue();
    engine::Random::InitState(42);
    // From the same seed, a direct Range call must give the same number.
    EXPECT_EQ(engine::Random::Range(-2.5f, 4.0f), first);
    engine::Random::InitState(engine::Random::kDefaultSeed);
}

TEST(RangeFloatTest, AnEmptyRangeGivesItsOnlyValue) {
    EXPECT_EQ(RangeFloat(3.0f, 3.0f).RandomValue(), 3.0f);
}

}  // namespace
}  // namespace game
