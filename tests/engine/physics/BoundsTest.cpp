/*
 * Checks an axis-aligned box that is built from a centre and a full size: the half sizes and
 * corners derived from them, and point and box tests in which the surface belongs to the box.
 */
#include "engine/physics/Bounds.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(BoundsTest, SizeIsTwiceTheExtentsAndNegativeSizesCountByMagnitude) {
    const Bounds bounds({1, 2, 3}, {-2, 4, 6});
    EXPECT_EQ(bounds.Extents(), Vector3(1, 2, 3));
    EXPECT_EQ(bounds.Size(), Vector3(2, 4, 6));
    EXPECT_EQ(bounds.Min(), Vector3(0, 0, 0));
    EXPECT_EQ(bounds.Max(), Vector3(2, 4, 6));
}

TEST(BoundsTest, SurfacesCountAsInsideAndTouchingBoxesIntersect) {
    const Bounds unit({0, 0, 0}, {2, 2, 2});
    struct Case {
        Vector3 point;
        bool inside;
    };
    for (const Case& c : {Case{{0, 0, 0}, true}, Case{{1, 1, 1}, true}, Case{{1, 0, 0}, true},
                          Case{{1.001f, 0, 0}, false}, Case{{0, -1.5f, 0}, false}}) {
        EXPECT_EQ(unit.Contains(c.point), c.inside);
    }
    // The half widths add up to 1 + 1 = 2, so centres 2 apart just touch, while 2.01 leaves a gap.
    EXPECT_TRUE(unit.Intersects(Bounds({2, 0, 0}, {2, 2, 2})));
    EXPECT_FALSE(unit.Intersects(Bounds({2.01f, 0, 0}, {2, 2, 2})));
    EXPECT_TRUE(unit.Intersects(Bounds({0.5f, 0.5f, 0.5f}, {0.1f, 0.1f, 0.1f})));
}

}  // namespace
}  // namespace engine
