/*
 * Checks a rectangle stored as position and size, comparing its containment and overlap tests and
 * its derived corners with hand-worked values.
 */
#include "engine/math/Rect.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(RectTest, ContainsIncludesMinimumEdgesAndExcludesMaximumEdges) {
    const Rect rect(0.0f, 0.0f, 10.0f, 5.0f);
    struct Case {
        Vector2 point;
        bool expected;
    };
    // The half-open edges let rectangles that share a border divide its points without claiming
    // one twice: x = 10 is outside this one but would be inside a neighbour starting at 10.
    const Case cases[] = {
        {{0.0f, 0.0f}, true},    {{5.0f, 2.5f}, true},    {{9.99f, 4.99f}, true},
        {{10.0f, 0.0f}, false},  {{0.0f, 5.0f}, false},   {{10.0f, 5.0f}, false},
        {{-0.01f, 1.0f}, false}, {{1.0f, -0.01f}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rect.Contains(c.point), c.expected) << c.point.x << ", " << c.point.y;
    }
}

TEST(RectTest, OverlapsNeedsSharedInteriorNotJustAnEdge) {
    const Rect rect(0.0f, 0.0f, 10.0f, 10.0f);
    EXPECT_TRUE(rect.Overlaps(Rect(5.0f, 5.0f, 10.0f, 10.0f)));
    EXPECT_TRUE(rect.Overlaps(Rect(2.0f, 2.0f, 1.0f, 1.0f)));  // inside
    // Overlap must hold both ways, even when neither rectangle's corners lie inside the smaller
    // one.
    EXPECT_TRUE(Rect(2.0f, 2.0f, 1.0f, 1.0f).Overlaps(rect));
    // These two touch along x = 10 and y = 0 but share no area.
    EXPECT_FALSE(rect.Overlaps(Rect(10.0f, 0.0f, 5.0f, 10.0f)));
    EXPECT_FALSE(rect.Overlaps(Rect(0.0f, -5.0f, 10.0f, 5.0f)));
    EXPECT_FALSE(rect.Overlaps(Rect(20.0f, 20.0f, 1.0f, 1.0f)));
}

TEST(RectTest, MinMaxRectAndDerivedProperties) {
    // This takes two corners, while the constructor takes a size: 4 - 1 is 3 and 6 - 2 is 4.
    const Rect rect = Rect::MinMaxRect(1.0f, 2.0f, 4.0f, 6.0f);
    EXPECT_EQ(rect, Rect(1.0f, 2.0f, 3.0f, 4.0f));
    EXPECT_EQ(rect, Rect(Vector2(1.0f, 2.0f), Vector2(3.0f, 4.0f)));
    EXPECT_EQ(rect.XMax(), 4.0f);
    EXPECT_EQ(rect.YMax(), 6.0f);
    EXPECT_EQ(rect.Center(), Vector2(2.5f, 4.0f));
    EXPECT_EQ(rect.Size(), Vector2(3.0f, 4.0f));
    EXPECT_EQ(rect.Position(), Vector2(1.0f, 2.0f));
}

}  // namespace
}  // namespace engine
