/*
 * Checks how a gradient turns a position from 0 to 1 into a colour. Colour and alpha have separate
 * key lists, which are looked up on their own and then joined into one result. The tests fill
 * these lists directly, and cover blending, stepped mode and a gradient with no keys.
 */
#include "engine/particles/Gradient.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

void ExpectColorNear(const Color& actual, const Color& expected, const char* where) {
    EXPECT_NEAR(actual.r, expected.r, 1e-5f) << where;
    EXPECT_NEAR(actual.g, expected.g, 1e-5f) << where;
    EXPECT_NEAR(actual.b, expected.b, 1e-5f) << where;
    EXPECT_NEAR(actual.a, expected.a, 1e-5f) << where;
}

TEST(GradientTest, WithoutKeysItIsOpaqueWhite) {
    ExpectColorNear(Gradient{}.Evaluate(0.3f), Color::White(), "no keys");
}

TEST(GradientTest, BlendsColourAndAlphaKeysIndependently) {
    Gradient g;
    // Deliberately out of order: content is not required to sort its keys.
    g.colorKeys = {{Color::Blue(), 1.0f}, {Color::Red(), 0.0f}, {Color::Green(), 0.5f}};
    // Alpha falls from 1 to 0 over 0.8, not over the full range: at 0.25 it is 1 - 0.25 / 0.8 =
    // 0.6875, while the colour at the same point is half way from red to green.
    g.alphaKeys = {{1.0f, 0.0f}, {0.0f, 0.8f}};
    struct Case {
        float t;
        Color expected;
    };
    const Case cases[] = {
        {-1.0f, Color(1.0f, 0.0f, 0.0f, 1.0f)},  // clamped to 0
        {0.25f, Color(0.5f, 0.5f, 0.0f, 0.6875f)},
        {0.5f, Color(0.0f, 1.0f, 0.0f, 0.375f)},
        {0.75f, Color(0.0f, 0.5f, 0.5f, 0.0625f)},
        {0.9f, Color(0.0f, 0.2f, 0.8f, 0.0f)},  // after the last alpha key it holds
        {2.0f, Color(0.0f, 0.0f, 1.0f, 0.0f)},
    };
    for (const Case& c : cases) {
        // The temporary string lives until the call ends, so the pointer stays valid while it is
        // used.
        ExpectColorNear(g.Evaluate(c.t), c.expected, std::to_string(c.t).c_str());
    }
}

TEST(GradientTest, FixedModeAndSharedKeyTimesMakeHardEdges) {
    Gradient fixed;
    fixed.mode = GradientMode::Fixed;
    fixed.colorKeys = {{Color::Red(), 0.0f}, {Color::Blue(), 0.5f}};
    // Just short of the second key there is still no trace of blue, which blending would have
    // mixed in.
    ExpectColorNear(fixed.Evaluate(0.49f), Color::Red(), "fixed before the key");
    ExpectColorNear(fixed.Evaluate(0.5f), Color::Blue(), "fixed at the key");

    Gradient edge;
    // The two keys at 0.5 span no time, so blending between them would divide by zero. At that
    // time the one listed later wins, so ordering by time must not swap equal keys.
    edge.colorKeys = {
        {Color::Red(), 0.0f}, {Color::Red(), 0.5f}, {Color::Blue(), 0.5f}, {Color::Blue(), 1.0f}};
    ExpectColorNear(edge.Evaluate(0.49f), Color::Red(), "blend before the edge");
    ExpectColorNear(edge.Evaluate(0.5f), Color::Blue(), "blend at the edge");
}

TEST(GradientTest, TwoColorsBlendsAlphaToo) {
    const Gradient g =
        Gradient::TwoColors(Color(1.0f, 1.0f, 1.0f, 1.0f), Color(0.0f, 0.0f, 1.0f, 0.0f));
    ExpectColorNear(g.Evaluate(0.5f), Color(0.5f, 0.5f, 1.0f, 0.5f), "midpoint");
}

}  // namespace
}  // namespace engine
