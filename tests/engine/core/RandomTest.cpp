/*
 * Checks the shared random generator in two ways: exact values where replays depend on them, and
 * ranges and distributions elsewhere. All draws advance one global state, so the fixture reseeds
 * it around each test. With fixed seeds even the statistical checks give the same result on every
 * run.
 */
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <set>
#include <vector>

namespace engine {
namespace {

class RandomTest : public ::testing::Test {
protected:
    void SetUp() override { Random::InitState(Random::kDefaultSeed); }
    // Reseeding afterwards keeps a test's draws from influencing whatever uses the generator next.
    void TearDown() override { Random::InitState(Random::kDefaultSeed); }
};

// Mixes four kinds of draw, 200 values in all, so a kind that consumed a varying amount of
// generator output would shift everything after it.
std::vector<float> Draws(std::uint32_t seed) {
    Random::InitState(seed);
    std::vector<float> draws;
    for (int i = 0; i < 50; ++i) {
        draws.push_back(Random::Value());
        draws.push_back(static_cast<float>(Random::Range(-10, 10)));
        draws.push_back(Random::Range(-3.0f, 3.0f));
        draws.push_back(Random::InsideUnitCircle().x);
    }
    return draws;
}

TEST_F(RandomTest, SameSeedGivesTheSameSequence) {
    EXPECT_EQ(Draws(42), Draws(42));
    EXPECT_NE(Draws(42), Draws(43));
}

// Replays recorded with --seed depend on this mapping from the standard generator's output
// (its first three outputs for seed 0 are 2357136044, 2546248239 and 3071714933).
TEST_F(RandomTest, DrawsAreFixedFunctionsOfTheGeneratorOutput) {
    Random::InitState(0);
    // The top 24 bits fit a float exactly, and dividing by 2^24 - 1 lets the largest draw reach
    // 1.0. Here 2357136044 >> 8 is 9207562, giving about 0.5488.
    EXPECT_EQ(Random::Value(), static_cast<float>(2357136044u >> 8) / 16777215.0f);
    Random::InitState(0);
    // The expected values are the outputs modulo the 100 possible results: 2357136044 gives 44,
    // 2546248239 gives 39 and 3071714933 gives 33. One integer draw uses up one output.
    EXPECT_EQ(Random::Range(0, 99), 44);
    EXPECT_EQ(Random::Range(0, 99), 39);
    EXPECT_EQ(Random::Range(0, 99), 33);
}

TEST_F(RandomTest, IntRangeIncludesBothEndsAndNothingElse) {
    struct Case {
        int min;
        int max;
        int lo;
        int hi;
    };
    const Case cases[] = {
        {0, 3, 0, 3},     {3, 0, 0, 3},  // reversed bounds are swapped
        {-2, -1, -2, -1}, {INT_MAX - 1, INT_MAX, INT_MAX - 1, INT_MAX},
        {7, 7, 7, 7},
    };
    for (const Case& c : cases) {
        std::set<int> seen;
        for (int i = 0; i < 1000; ++i) {
            seen.insert(Random::Range(c.min, c.max));
        }
        // The count and both ends together prove the set has no gaps: for 3..0 it must hold 4
        // values from 0 to 3. The INT_MAX case would overflow if the upper bound were computed as
        // max + 1 in int.
        EXPECT_EQ(static_cast<int>(seen.size()), c.hi - c.lo + 1) << c.min << ".." << c.max;
        EXPECT_EQ(*seen.begin(), c.lo) << c.min << ".." << c.max;
        EXPECT_EQ(*seen.rbegin(), c.hi) << c.min << ".." << c.max;
    }
}

TEST_F(RandomTest, FullIntRangeWorks) {
    bool negative = false;
    bool positive = false;
    for (int i = 0; i < 100; ++i) {
        // This range has 2^32 values, a count that wraps to 0 in 32 bits and cannot be used as a
        // divisor.
        const int value = Random::Range(INT_MIN, INT_MAX);
        negative = negative || value < 0;
        positive = positive || value > 0;
    }
    EXPECT_TRUE(negative && positive);
}

TEST_F(RandomTest, FloatDrawsStayWithinTheirBounds) {
    float sum = 0.0f;
    for (int i = 0; i < 10000; ++i) {
        const float value = Random::Value();
        ASSERT_GE(value, 0.0f);
        ASSERT_LE(value, 1.0f);
        sum += value;
        // Neither 0.1 nor 0.3 is exact in binary, so rounding in the interpolation could step just
        // past a bound.
        const float ranged = Random::Range(0.1f, 0.3f);
        ASSERT_GE(ranged, 0.1f);
        ASSERT_LE(ranged, 0.3f);
        const float reversed = Random::Range(7.0f, -2.5f);
        ASSERT_GE(reversed, -2.5f);
        ASSERT_LE(reversed, 7.0f);
    }
    EXPECT_NEAR(sum / 10000.0f, 0.5f, 0.02f);
    EXPECT_EQ(Random::Range(1.5f, 1.5f), 1.5f);
}

TEST_F(RandomTest, InsideUnitCircleIsUniformOverTheDisc) {
    float sumSqrRadius = 0.0f;
    int quadrants[4] = {};
    const int count = 10000;
    for (int i = 0; i < count; ++i) {
        const Vector2 p = Random::InsideUnitCircle();
        ASSERT_LE(glm::length(p), 1.0f);
        sumSqrRadius += glm::dot(p, p);
        // x sets bit 0 and y sets bit 1 of the index, so (-0.2, 0.5) counts in quadrant 2.
        ++quadrants[(p.x >= 0.0f ? 1 : 0) + (p.y >= 0.0f ? 2 : 0)];
    }
    // Uniform over the area puts the mean squared radius at 1/2 (a uniform radius gives 1/3).
    EXPECT_NEAR(sumSqrRadius / count, 0.5f, 0.02f);
    for (int q : quadrants) {
        // Each quadrant should get 2500 of the 10000 points, give or take 500.
        EXPECT_NEAR(q, count / 4, count / 20);
    }
}

TEST_F(RandomTest, OnUnitSphereGivesUnitDirectionsAllAround) {
    Vector3 sum(0.0f);
    for (int i = 0; i < 5000; ++i) {
        const Vector3 p = Random::OnUnitSphere();
        ASSERT_NEAR(glm::length(p), 1.0f, 1e-5f);
        sum += p;
    }
    // Evenly spread directions cancel out, so their mean is close to zero; a lean to one side
    // would leave a longer vector.
    EXPECT_LT(glm::length(sum / 5000.0f), 0.05f);
}

}  // namespace
}  // namespace engine
