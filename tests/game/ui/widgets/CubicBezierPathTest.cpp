#include "game/ui/widgets/CubicBezierPath.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

namespace game {
namespace {

const engine::Vector3 kStart(0.0f, 0.0f, 0.0f);
const engine::Vector3 kEnd(300.0f, 0.0f, 0.0f);

TEST(CubicBezierPathTest, StartsAndEndsExactlyOnItsEndPoints) {
    const CubicBezierPath path(kStart, {-50.0f, 400.0f, 0.0f}, {350.0f, 400.0f, 10.0f}, kEnd);
    EXPECT_EQ(path.Evaluate(0.0f), kStart);
    EXPECT_EQ(path.Evaluate(1.0f), kEnd);
    EXPECT_EQ(path.Evaluate(-0.5f), kStart);
    EXPECT_EQ(path.Evaluate(1.5f), kEnd);
    EXPECT_EQ(path.PointAt(0.0f), kStart);
    EXPECT_EQ(path.PointAt(1.0f), kEnd);
    // The textbook midpoint of the curve: (p0 + 3 p1 + 3 p2 + p3) / 8.
    const engine::Vector3 mid = path.PointAt(0.5f);
    EXPECT_NEAR(mid.x, (0.0f + 3.0f * -50.0f + 3.0f * 350.0f + 300.0f) / 8.0f, 1e-3f);
    EXPECT_NEAR(mid.y, 300.0f, 1e-3f);
    EXPECT_NEAR(mid.z, 3.75f, 1e-3f);
}

TEST(CubicBezierPathTest, EqualSharesOfTheLengthAreEqualStepsAlongTheCurve) {
    // Control points bunched at the start: by parameter the curve would crawl, then rush.
    const CubicBezierPath path(kStart, kStart, {10.0f, 0.0f, 0.0f}, kEnd);
    EXPECT_NEAR(path.Length(), 300.0f, 1e-2f);
    // Ten chords measure the length, so the speed is even to within a tenth.
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        const float from = static_cast<float>(i) / 10.0f;
        const float step = glm::distance(path.Evaluate(from), path.Evaluate(from + 0.1f));
        EXPECT_NEAR(step, 30.0f, 3.0f);
    }
    // By parameter the first tenth covers far less than a tenth of the way.
    EXPECT_LT(path.PointAt(0.1f).x, 10.0f);
}

TEST(CubicBezierPathTest, APathThatGoesNowhereStaysPut) {
    const CubicBezierPath path(kStart, kStart, kStart, kStart);
    EXPECT_EQ(path.Length(), 0.0f);
    EXPECT_EQ(path.Evaluate(0.5f), kStart);
}

}  // namespace
}  // namespace game
