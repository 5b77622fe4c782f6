/*
 * Runs raycasts, box overlaps and box casts against a small fixed scene of three solid boxes and
 * one trigger. The fixture rebuilds the scene before each test, so the expected distances follow
 * from the positions and sizes in SetUp. Rows that depend on the global trigger setting write it
 * to the shared PhysicsWorld before they query. Result buffers belong to the caller, and names are
 * sorted before comparison, which leaves the order of results open.
 */
#include "engine/physics/Physics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/physics/Rigidbody.h"
#include "tests/engine/math/MathTestHelpers.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

namespace engine {
namespace {

using testing::VectorsNear;
using Q = QueryTriggerInteraction;

// Holds for layers 0 to 31; the unsigned 1 keeps a shift into bit 31 well defined. Bit(8) is
// 0x100.
constexpr std::uint32_t Bit(int layer) {
    return 1u << layer;
}

// A short stretch of road: obstacles ahead along +Z, a car to the right, a trigger to the left.
class PhysicsQueryTest : public testing::PhysicsTest {
protected:
    void SetUp() override {
        // Empties the scene first, so it has to run before the boxes are made. Sizes are full
        // widths: the wall spans z 9.5 to 10.5, the Npc z 18 to 22, the car x 3 to 5 and z -2 to
        // 2, the trigger z -1 to 1.
        PhysicsTest::SetUp();
        MakeBox("Wall", {0, 0, 10}, {4, 2, 1}, 8);
        MakeBox("Npc", {0, 0, 20}, {2, 1, 4}, 14);
        MakeBox("Car", {4, 0, 0}, {2, 1, 4}, 13);
        MakeBox("Trigger", {-4, 0, 0}, {2, 2, 2}, 12)->SetIsTrigger(true);
    }

    static std::vector<std::string> Names(std::span<BoxCollider*> colliders) {
        std::vector<std::string> names;
        for (BoxCollider* c : colliders) {
            names.push_back(NameOf(c));
        }
        // Makes the comparison independent of query order; expected lists must therefore be
        // alphabetical.
        std::sort(names.begin(), names.end());
        return names;
    }

    static std::vector<std::string> Names(std::span<RaycastHit> hits) {
        std::vector<std::string> names;
        for (const RaycastHit& h : hits) {
            names.push_back(NameOf(h.collider));
        }
        std::sort(names.begin(), names.end());
        return names;
    }
};

// globalTriggers is written to the world, while triggers goes with the query and lets the world
// decide only when it is UseGlobal. distance is read only on a hit.
struct RayCase {
    const char* name;
    Vector3 origin;
    Vector3 direction;
    float maxDistance;
    std::uint32_t mask;
    Q triggers;
    bool globalTriggers;
    const char* expected;  // "" for no hit
    float distance;
};

TEST_F(PhysicsQueryTest, RaycastFindsTheNearestAcceptedCollider) {
    const std::uint32_t all = Physics::kAllLayers;
    const Vector3 o(0, 0, 0);         // in front of the wall
    const Vector3 ahead(0, 0, 1);     // along the road
    const Vector3 beside(-4, 0, -5);  // in line with the trigger
    // The ahead ray meets the wall at 9.5, or the Npc at 18 when layer 8 is masked out. A box that
    // contains the origin is not reported: from z = 10 inside the wall, the hit is the Npc, 18 -
    // 10 = 8 away. The beside ray goes from z = -5 to the trigger's face at z = -1, hence 4.
    const RayCase cases[] = {
        {"nearest first", o, ahead, 100, all, Q::UseGlobal, true, "Wall", 9.5f},
        {"normalised direction", o, ahead * 7.0f, 100, all, Q::UseGlobal, true, "Wall", 9.5f},
        {"mask skips the wall", o, ahead, 100, ~Bit(8), Q::UseGlobal, true, "Npc", 18},
        {"mask, nothing in line", o, ahead, 100, Bit(13), Q::UseGlobal, true, "", 0},
        {"too short", o, ahead, 9.4f, all, Q::UseGlobal, true, "", 0},
        {"inside the wall", {0, 0, 10}, ahead, 100, all, Q::UseGlobal, true, "Npc", 8},
        {"inside the car", {4, 0, 0}, {1, 0, 0}, 100, all, Q::UseGlobal, true, "", 0},
        {"UseGlobal, global on", beside, ahead, 100, all, Q::UseGlobal, true, "Trigger", 4},
        {"UseGlobal, global off", beside, ahead, 100, all, Q::UseGlobal, false, "", 0},
        {"Collide, global on", beside, ahead, 100, all, Q::Collide, true, "Trigger", 4},
        {"Collide, global off", beside, ahead, 100, all, Q::Collide, false, "Trigger", 4},
        {"Ignore, global on", beside, ahead, 100, all, Q::Ignore, true, "", 0},
        {"Ignore, global off", beside, ahead, 100, all, Q::Ignore, false, "", 0},
    };
    for (const RayCase& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsWorld::Instance().SetQueriesHitTriggers(c.globalTriggers);
        RaycastHit hit;
        hit.collider = reinterpret_cast<BoxCollider*>(&hit);  // must be cleared on a miss
        const bool found =
            Physics::Raycast(c.origin, c.direction, hit, c.maxDistance, c.mask, c.triggers);
        // A miss is passed on as nullptr, so NameOf does not follow the planted pointer even if
        // Raycast leaves it in place.
        EXPECT_EQ(NameOf(found ? hit.collider : nullptr), c.expected);
        if (found) {
            EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
            // Distance is in world units whatever the length of direction, so the row with ahead *
            // 7 also ends at z = 9.5.
            EXPECT_TRUE(
                VectorsNear(hit.point, c.origin + glm::normalize(c.direction) * c.distance, 1e-4f));
        } else {
            EXPECT_EQ(hit.collider, nullptr);
        }
    }
}

// The ray runs along -X and meets the car's +X face at x = 5; the normal points out of the box,
// back towards the origin.
TEST_F(PhysicsQueryTest, RaycastReportsTheFaceNormal) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({10, 0, 1}, {-1, 0, 0}, hit));
    EXPECT_EQ(NameOf(hit.collider), "Car");
    EXPECT_TRUE(VectorsNear(hit.normal, {1, 0, 0}));
    EXPECT_TRUE(VectorsNear(hit.point, {5, 0, 1}));
}

struct OverlapCase {
    const char* name;
    Vector3 center;
    Vector3 halfExtents;
    std::uint32_t mask;
    Q triggers;
    bool globalTriggers;
    std::vector<std::string> expected;
};

TEST_F(PhysicsQueryTest, OverlapBoxFiltersByMaskAndTriggerPolicy) {
    const std::uint32_t all = Physics::kAllLayers;
    const Vector3 everything(10, 1, 12);  // z from -7 to 17: short of the Npc
    const Vector3 mid(0, 0, 5);
    const Vector3 cube(0.5f);
    using Expected = std::vector<std::string>;
    const Expected every{"Car", "Trigger", "Wall"};
    const Expected solid{"Car", "Wall"};
    // Touching counts as overlap: the cube at x = 2.5 reaches 3.0, the car's side, while at 2.49
    // it ends at 2.99 and finds nothing. Any slack in the query must stay below that 0.01 gap.
    const OverlapCase cases[] = {
        {"all", mid, everything, all, Q::UseGlobal, true, every},
        {"cars only", mid, everything, Bit(13) | Bit(14), Q::UseGlobal, true, {"Car"}},
        {"UseGlobal, global off", mid, everything, all, Q::UseGlobal, false, solid},
        {"Collide, global off", mid, everything, all, Q::Collide, false, every},
        {"Ignore, global on", mid, everything, all, Q::Ignore, true, solid},
        {"touching the car's side", {2.5f, 0, 0}, cube, all, Q::UseGlobal, true, {"Car"}},
        {"a hair away from it", {2.49f, 0, 0}, cube, all, Q::UseGlobal, true, {}},
        {"empty road", {0, 0, 3}, Vector3(1.0f), all, Q::UseGlobal, true, {}},
    };
    for (const OverlapCase& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsWorld::Instance().SetQueriesHitTriggers(c.globalTriggers);
        BoxCollider* buffer[8] = {};
        const int count = Physics::OverlapBoxNonAlloc(c.center, c.halfExtents, buffer,
                                                      Quat::Identity(), c.mask, c.triggers);
        // Only the first count entries belong to the result.
        EXPECT_EQ(Names(std::span(buffer, static_cast<std::size_t>(count))), c.expected);
    }
}

// Turned by 45 degrees, the box reaches sqrt(0.5), about 0.707, along X instead of 0.5. From (2.4,
// 2.6) the car's corner is 0.6 away on both axes, about 0.849 along the diagonal, but the slanted
// face is only 0.5 from the centre. Comparing bounds alone would report a hit there.
TEST_F(PhysicsQueryTest, OverlapOfAYawedBoxIsExact) {
    const Quaternion yaw45 = Quat::AngleAxis(45.0f, {0, 1, 0});
    const float halfDiagonal = std::sqrt(0.5f);
    // The car's -X face is at x = 3; a yawed unit box whose corner reaches 0.1 past it.
    BoxCollider* buffer[4] = {};
    EXPECT_EQ(Physics::OverlapBoxNonAlloc({3.0f - halfDiagonal + 0.1f, 0, 0}, {0.5f, 0.5f, 0.5f},
                                          buffer, yaw45),
              1);
    EXPECT_EQ(NameOf(buffer[0]), "Car");
    // Off the car's corner (3, y, 2) diagonally: bounds overlap, boxes do not.
    EXPECT_EQ(Physics::OverlapBoxNonAlloc({2.4f, 0, 2.6f}, {0.5f, 0.5f, 0.5f}, buffer, yaw45), 0);
    // The same spot unrotated reaches the car.
    EXPECT_EQ(Physics::OverlapBoxNonAlloc({2.4f, 0, 2.6f}, {0.7f, 0.5f, 0.7f}, buffer), 1);
}

// The box spans x -10 to 10 and z -10 to 20, which takes in all four colliders. The return value
// is the number written, not the number found, and which two are kept is left open.
TEST_F(PhysicsQueryTest, OverlapDropsWhatDoesNotFit) {
    BoxCollider* buffer[2] = {};
    EXPECT_EQ(Physics::OverlapBoxNonAlloc({0, 0, 5}, {10, 1, 15}, buffer), 2);
    EXPECT_NE(buffer[0], nullptr);
    EXPECT_NE(buffer[1], nullptr);
    EXPECT_NE(buffer[0], buffer[1]);
}

// The front face starts at z = 0.5, so it travels 9.5 - 0.5 = 9 to the wall and 18 - 0.5 = 17.5 to
// the Npc. The wall does not end the sweep.
TEST_F(PhysicsQueryTest, BoxCastReportsEveryColliderAlongTheSweep) {
    RaycastHit hits[8];
    const int count = Physics::BoxCastNonAlloc({0, 0, 0}, {0.5f, 0.5f, 0.5f}, {0, 0, 1}, hits,
                                               Quat::Identity(), 100.0f, Bit(8) | Bit(14));
    ASSERT_EQ(count, 2);
    EXPECT_EQ(Names(std::span(hits, 2)), (std::vector<std::string>{"Npc", "Wall"}));
    for (const RaycastHit& hit : std::span(hits, 2)) {
        // Either collider may come first, so the expected numbers are picked by name, not by slot.
        const bool wall = NameOf(hit.collider) == "Wall";
        // First contact: the front face (z + 0.5) meets z = 9.5 or z = 18, less the tolerance.
        EXPECT_NEAR(hit.distance, (wall ? 9.0f : 17.5f) - Physics::kTouchTolerance, 1e-4f);
        EXPECT_TRUE(VectorsNear(hit.normal, {0, 0, -1}));
        EXPECT_NEAR(hit.point.z, wall ? 9.5f : 18.0f, 1e-3f);
    }
    // A reach of 8.99 has to end before contact at 9 less the tolerance, which holds only while
    // kTouchTolerance is below 0.01.
    EXPECT_EQ(Physics::BoxCastNonAlloc({0, 0, 0}, {0.5f, 0.5f, 0.5f}, {0, 0, 1}, hits,
                                       Quat::Identity(), 9.0f - 0.01f, Bit(8) | Bit(14)),
              0);
}

// The box spans x 0.5 to 3.5, so it already cuts into the car at x = 3. Such a hit has distance 0,
// a zero point that is no real contact position, and a normal opposite to the sweep. The wall is
// 9.5 - 3 = 6.5 from the front face.
TEST_F(PhysicsQueryTest, BoxCastReportsAStartingOverlapAtDistanceZero) {
    RaycastHit hits[4];
    // Starts inside the car's left part and sweeps on into the wall.
    const int count = Physics::BoxCastNonAlloc({2, 0, 1}, {1.5f, 0.5f, 2.0f}, {0, 0, 1}, hits,
                                               Quat::Identity(), 20.0f, Bit(8) | Bit(13));
    ASSERT_EQ(count, 2);
    // If hits[0] is neither collider, both references fall to hits[1], and the name asserts stop
    // the test.
    const RaycastHit& car = NameOf(hits[0].collider) == "Car" ? hits[0] : hits[1];
    const RaycastHit& wall = NameOf(hits[0].collider) == "Wall" ? hits[0] : hits[1];
    ASSERT_EQ(NameOf(car.collider), "Car");
    ASSERT_EQ(NameOf(wall.collider), "Wall");
    EXPECT_EQ(car.distance, 0.0f);
    EXPECT_EQ(car.point, Vector3(0.0f));
    EXPECT_TRUE(VectorsNear(car.normal, {0, 0, -1}));
    EXPECT_NEAR(wall.distance, 6.5f - Physics::kTouchTolerance, 1e-4f);
}

// Six boxes at z = 40 to 65 compete for three slots, and the farthest must be dropped. Layer 20
// keeps the fixture's own boxes out of the count.
TEST_F(PhysicsQueryTest, BoxCastKeepsTheNearestHitsWhenTheBufferIsFull) {
    for (int i = 0; i < 6; ++i) {
        MakeBox("Row" + std::to_string(i), {0, 0, 40.0f + 5.0f * static_cast<float>(i)}, {1, 1, 1},
                20);
    }
    RaycastHit hits[3];
    ASSERT_EQ(Physics::BoxCastNonAlloc({0, 0, 30}, {0.5f, 0.5f, 0.5f}, {0, 0, 1}, hits,
                                       Quat::Identity(), Physics::kInfinity, Bit(20)),
              3);
    EXPECT_EQ(Names(hits), (std::vector<std::string>{"Row0", "Row1", "Row2"}));
}

TEST_F(PhysicsQueryTest, YawedBoxCastMeetsTheCornerWhereTheBoxDoes) {
    // A yawed cube sweeping along +Z beside the car's rear-left corner (3, -2): its front
    // corner passes left of the car, so the first contact is its slanted face against that
    // corner, 0.4 later than where its bounds would touch.
    RaycastHit hits[4];
    const Quaternion yaw45 = Quat::AngleAxis(45.0f, {0, 1, 0});
    const float halfDiagonal = std::sqrt(0.5f);
    ASSERT_EQ(Physics::BoxCastNonAlloc({2.6f, 0, -10}, {0.5f, 0.5f, 0.5f}, {0, 0, 1}, hits, yaw45,
                                       20.0f, Bit(13)),
              1);
    // The centre starts 10 - 2 = 8 behind the car's rear face. At x = 3, 0.4 right of the centre,
    // the slanted face leads the centre by 0.707 - 0.4, about 0.307, so contact comes after about
    // 7.693.
    const float exact = 10.0f - 2.0f - (halfDiagonal - 0.4f);
    // The tolerance is measured across the slanted face, which closes at cos 45 per unit of
    // travel (cos 45 happens to equal halfDiagonal).
    EXPECT_NEAR(hits[0].distance, exact - Physics::kTouchTolerance / halfDiagonal, 1e-4f);
    // The contact runs along a vertical edge, so any height on it is accepted by comparing y with
    // itself.
    EXPECT_TRUE(VectorsNear(hits[0].point, {3, hits[0].point.y, -2}, 2e-3f));
    EXPECT_TRUE(VectorsNear(hits[0].normal, glm::normalize(Vector3(-1, 0, -1)), 1e-3f));
}

struct ErrorCase {
    const char* name;
    std::function<void()> call;
    const char* message;
};

TEST_F(PhysicsQueryTest, BadInputIsRefusedWithAClearMessage) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    RaycastHit hit;
    BoxCollider* colliders[2];
    RaycastHit hits[2];
    const Vector3 half(0.5f);
    // The lambdas hold references to the locals above, so they must run inside this test. Each row
    // has a single bad argument, so the message tells which check refused it.
    const ErrorCase cases[] = {
        {"zero ray",
         [&] {
             Physics::Raycast({0, 0, 0}, {0, 0, 0}, hit);
         },
         "Physics::Raycast: direction is zero"},
        {"NaN origin",
         [&] {
             Physics::Raycast({nan, 0, 0}, {0, 0, 1}, hit);
         },
         "Physics::Raycast: origin is not finite"},
        {"negative reach",
         [&] {
             Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, -1.0f);
         },
         "Physics::Raycast: maxDistance is negative"},
        {"NaN reach",
         [&] {
             // NaN needs a check of its own, because nan < 0 is false and would pass a test for
             // negative reach.
             Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, nan);
         },
         "Physics::Raycast: maxDistance is NaN"},
        {"empty overlap buffer",
         [&] {
             Physics::OverlapBoxNonAlloc({0, 0, 0}, half, std::span<BoxCollider*>());
         },
         "Physics::OverlapBoxNonAlloc: results buffer is empty"},
        {"infinite centre",
         [&] {
             Physics::OverlapBoxNonAlloc({0, inf, 0}, half, colliders);
         },
         "Physics::OverlapBoxNonAlloc: center is not finite"},
        {"NaN extents",
         [&] {
             Physics::OverlapBoxNonAlloc({0, 0, 0}, {nan, 1, 1}, colliders);
         },
         "Physics::OverlapBoxNonAlloc: halfExtents is not finite"},
        {"negative extents",
         [&] {
             Physics::OverlapBoxNonAlloc({0, 0, 0}, {-1, 1, 1}, colliders);
         },
         "Physics::OverlapBoxNonAlloc: halfExtents must not be negative"},
        {"NaN orientation",
         [&] {
             Physics::OverlapBoxNonAlloc({0, 0, 0}, half, colliders, Quaternion(nan, 0, 0, 0));
         },
         "Physics::OverlapBoxNonAlloc: orientation is not finite"},
        {"empty cast buffer",
         [&] {
             Physics::BoxCastNonAlloc({0, 0, 0}, half, {0, 0, 1}, std::span<RaycastHit>());
         },
         "Physics::BoxCastNonAlloc: results buffer is empty"},
        {"zero cast direction",
         [&] {
             Physics::BoxCastNonAlloc({0, 0, 0}, half, {0, 0, 0}, hits);
         },
         "Physics::BoxCastNonAlloc: direction is zero"},
        {"negative cast reach",
         [&] {
             Physics::BoxCastNonAlloc({0, 0, 0}, half, {0, 0, 1}, hits, Quat::Identity(), -2.0f);
         },
         "Physics::BoxCastNonAlloc: maxDistance is negative"},
        {"infinite cast extents",
         [&] {
             Physics::BoxCastNonAlloc({0, 0, 0}, {inf, 1, 1}, {0, 0, 1}, hits);
         },
         "Physics::BoxCastNonAlloc: halfExtents is not finite"},
    };
    // Other exception types are not caught and end the test with later rows unrun. Messages are
    // compared whole, so rewording one in the engine means changing its row here.
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.call();
            ADD_FAILURE() << "no exception";
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

// The ray meets the wall after 1009.5 units. The box cast keeps to x 3.5 to 4.5, clear of the
// wall's edge at x = 2, so the car is its only hit.
TEST_F(PhysicsQueryTest, InfiniteReachIsFine) {
    RaycastHit hit;
    EXPECT_TRUE(Physics::Raycast({0, 0, -1000}, {0, 0, 1}, hit, Physics::kInfinity));
    EXPECT_EQ(NameOf(hit.collider), "Wall");
    RaycastHit hits[4];
    EXPECT_EQ(Physics::BoxCastNonAlloc({4, 0, -1000}, {0.5f, 0.5f, 0.5f}, {0, 0, 1}, hits,
                                       Quat::Identity(), Physics::kInfinity),
              1);
    EXPECT_EQ(NameOf(hits[0].collider), "Car");
}

}  // namespace
}  // namespace engine
