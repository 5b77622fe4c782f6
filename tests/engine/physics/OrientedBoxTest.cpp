/*
 * Checks a rotated box in three ways: rays against it, overlap with another box, and a sweep into
 * another box. Cases worked out by hand pin down faces, edges and the tolerance; random boxes then
 * compare Overlaps with Bullet's distance, and Sweep with Overlaps. The sweep comparison takes
 * Overlaps as its reference, so when both fail, start with the overlap tests.
 */
#include "engine/physics/OrientedBox.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>
#include <btBulletCollisionCommon.h>
#include <gtest/gtest.h>

#include <random>

#include "engine/math/Quat.h"
#include "tests/engine/math/MathTestHelpers.h"

namespace engine {
namespace {

using testing::VectorsNear;

// Slack handed to Overlaps and Sweep: boxes whose gap is no wider than this count as touching.
constexpr float kTolerance = 1e-3f;

// Takes the full size and halves it, since FromPose expects half extents.
OrientedBox Box(const Vector3& center, const Vector3& size,
                const Quaternion& rotation = Quat::Identity()) {
    return OrientedBox::FromPose(center, rotation, size * 0.5f);
}

// The expected distance and normal are read only when hits is true, so misses can leave them at
// zero.
struct RayCase {
    const char* name;
    Vector3 origin;
    Vector3 direction;
    float maxDistance;
    bool hits;
    float distance;
    Vector3 normal;
};

TEST(OrientedBoxTest, RaycastReportsEntryDistanceAndFaceNormal) {
    const OrientedBox box = Box(Vector3(0.0f), Vector3(2.0f, 2.0f, 2.0f));
    // The box spans -1 to 1 on each axis, so a ray from z = -5 enters after 4 units, and a reach
    // of exactly 4 is enough. The diagonal ray goes from (-3, -3) to (-1, -1), which is the square
    // root of 8, or 2.828. A ray that starts inside or on a face reports no hit.
    const RayCase cases[] = {
        {"from -Z", {0, 0, -5}, {0, 0, 1}, 100, true, 4, {0, 0, -1}},
        {"from +X", {5, 0.5f, 0}, {-1, 0, 0}, 100, true, 4, {1, 0, 0}},
        {"diagonal onto an edge",
         {-3, -3, 0},
         glm::normalize(Vector3(1, 1, 0)),
         100,
         true,
         2.0f * std::sqrt(2.0f),
         {-1, 0, 0}},
        {"grazing the top face", {-5, 1, 0}, {1, 0, 0}, 100, true, 4, {-1, 0, 0}},
        {"parallel just above", {-5, 1.001f, 0}, {1, 0, 0}, 100, false, 0, {}},
        {"pointing away", {0, 0, -5}, {0, 0, -1}, 100, false, 0, {}},
        {"too short", {0, 0, -5}, {0, 0, 1}, 3.9f, false, 0, {}},
        {"exactly long enough", {0, 0, -5}, {0, 0, 1}, 4.0f, true, 4, {0, 0, -1}},
        {"starts inside", {0, 0, 0}, {0, 0, 1}, 100, false, 0, {}},
        {"starts on the exit face", {0, 0, 1}, {0, 0, 1}, 100, false, 0, {}},
        {"starts on the entry face", {0, 0, -1}, {0, 0, 1}, 100, false, 0, {}},
        {"starts a hair before it", {0, 0, -1.001f}, {0, 0, 1}, 100, true, 0.001f, {0, 0, -1}},
    };
    for (const RayCase& c : cases) {
        SCOPED_TRACE(c.name);
        float distance = -1.0f;
        Vector3 normal(0.0f);
        ASSERT_EQ(box.Raycast(c.origin, c.direction, c.maxDistance, distance, normal), c.hits);
        if (c.hits) {
            EXPECT_NEAR(distance, c.distance, 1e-5f);
            // At the edge the ray enters the -X and -Y faces at the same distance, so either
            // normal is right and none is checked. The std::string makes this compare text instead
            // of pointers.
            if (c.name != std::string("diagonal onto an edge")) {
                EXPECT_TRUE(VectorsNear(normal, c.normal));
            }
        }
    }
}

TEST(OrientedBoxTest, RaycastFollowsTheBoxRotation) {
    // A 4 x 1 x 1 bar turned 90 degrees about Y lies along Z.
    const OrientedBox bar =
        Box(Vector3(0.0f), Vector3(4.0f, 1.0f, 1.0f), Quat::AngleAxis(90.0f, Vector3(0, 1, 0)));
    float distance = 0.0f;
    Vector3 normal(0.0f);
    ASSERT_TRUE(bar.Raycast(Vector3(0, 0, -10), Vector3(0, 0, 1), 100.0f, distance, normal));
    // The half length of 2 now lies along Z, so the ray from z = -10 enters at z = -2.
    EXPECT_NEAR(distance, 8.0f, 1e-5f);
    EXPECT_TRUE(VectorsNear(normal, Vector3(0, 0, -1)));
    // At x = 1.5 the ray would hit the unturned bar, which reaches to 2, but it misses the turned
    // one, which reaches to 0.5.
    EXPECT_FALSE(bar.Raycast(Vector3(1.5f, 0, -10), Vector3(0, 0, 1), 100.0f, distance, normal));
}

TEST(OrientedBoxTest, YawedBoxOverlapsThroughItsCornerOnly) {
    const OrientedBox cube = Box(Vector3(0.0f), Vector3(1.0f));
    const Quaternion yaw45 = Quat::AngleAxis(45.0f, Vector3(0, 1, 0));
    const float halfDiagonal = std::sqrt(0.5f);  // centre to corner of a yawed unit cube
    // The corner pokes 0.1 into the cube's +X face.
    const OrientedBox corner = Box(Vector3(0.5f + halfDiagonal - 0.1f, 0, 0), Vector3(1.0f), yaw45);
    EXPECT_TRUE(cube.Overlaps(corner, kTolerance));
    // Asked both ways round, because the answer must not depend on which box is the caller.
    EXPECT_TRUE(corner.Overlaps(cube, kTolerance));
    // Diagonally placed, the world bounds of the two overlap but the boxes do not: along the
    // diagonal the gap is 1.414 - (0.707 + 0.5) = 0.207.
    const OrientedBox diagonal = Box(Vector3(1.0f, 0, 1.0f), Vector3(1.0f), yaw45);
    const Vector3 reach = cube.AabbExtents() + diagonal.AabbExtents();
    // Makes sure that the case is a real one: the reach is 0.5 + 0.707 = 1.207 on X and Z, more
    // than the centre offset of 1, so a test of world bounds alone would report an overlap.
    ASSERT_LT(std::fabs(diagonal.center.x), reach.x);
    ASSERT_LT(std::fabs(diagonal.center.z), reach.z);
    EXPECT_FALSE(cube.Overlaps(diagonal, kTolerance));
    EXPECT_FALSE(diagonal.Overlaps(cube, kTolerance));
}

TEST(OrientedBoxTest, TouchingCountsWithinTheTolerance) {
    const OrientedBox cube = Box(Vector3(0.0f), Vector3(1.0f));
    EXPECT_TRUE(cube.Overlaps(Box(Vector3(1.0f, 0, 0), Vector3(1.0f)), kTolerance));
    EXPECT_TRUE(
        cube.Overlaps(Box(Vector3(1.0f + 0.5f * kTolerance, 0, 0), Vector3(1.0f)), kTolerance));
    // The three gaps are 0, 0.0005 and 0.002, and only the last is wider than the tolerance of
    // 0.001.
    EXPECT_FALSE(
        cube.Overlaps(Box(Vector3(1.0f + 2.0f * kTolerance, 0, 0), Vector3(1.0f)), kTolerance));
}

// Distance between two boxes by Bullet's GJK/EPA: positive apart, negative when overlapping.
float GjkDistance(const OrientedBox& a, const OrientedBox& b) {
    btBoxShape shapeA(btVector3(a.halfExtents.x, a.halfExtents.y, a.halfExtents.z));
    btBoxShape shapeB(btVector3(b.halfExtents.x, b.halfExtents.y, b.halfExtents.z));
    // No margin: the rounded edges of a margin would not be the box.
    shapeA.setMargin(0.0f);
    shapeB.setMargin(0.0f);
    const auto toTransform = [](const OrientedBox& box) {
        // btMatrix3x3 takes its values row by row, while the box axes are the columns, so the x
        // parts of all three axes come first. The other order would give the inverse rotation.
        btMatrix3x3 basis(box.axes[0].x, box.axes[1].x, box.axes[2].x, box.axes[0].y, box.axes[1].y,
                          box.axes[2].y, box.axes[0].z, box.axes[1].z, box.axes[2].z);
        return btTransform(basis, btVector3(box.center.x, box.center.y, box.center.z));
    };
    btVoronoiSimplexSolver simplex;
    btGjkEpaPenetrationDepthSolver epa;
    // GJK measures the gap between separate shapes; the EPA solver supplies the depth once they
    // overlap.
    btGjkPairDetector gjk(&shapeA, &shapeB, &simplex, &epa);
    btDiscreteCollisionDetectorInterface::ClosestPointInput input;
    input.m_transformA = toTransform(a);
    input.m_transformB = toTransform(b);
    btPointCollector result;
    gjk.getClosestPoints(input, result, nullptr);
    // A pair without a result is given a depth of 1, which the caller counts as overlapping.
    return result.m_hasResult ? result.m_distance : -1.0f;
}

OrientedBox RandomBox(std::mt19937& rng) {
    std::uniform_real_distribution<float> position(-1.5f, 1.5f);
    std::uniform_real_distribution<float> size(0.2f, 2.0f);
    std::uniform_real_distribution<float> angle(-180.0f, 180.0f);
    std::uniform_real_distribution<float> axis(-1.0f, 1.0f);
    const Quaternion rotation =
        Quat::AngleAxis(angle(rng), Vector3(axis(rng), axis(rng), axis(rng)) + Vector3(1e-3f));
    return Box(Vector3(position(rng), position(rng), position(rng)),
               Vector3(size(rng), size(rng), size(rng)), rotation);
}

// The 15-axis test against an independent algorithm on random poses (edge-to-edge cases
// included), away from the touching band where both are allowed to differ.
TEST(OrientedBoxTest, OverlapAgreesWithGjkOnRandomBoxes) {
    // A fixed seed makes the sequence repeatable, so the case number in a message can be found
    // again.
    std::mt19937 rng(20240611);
    int apart = 0;
    int overlapping = 0;
    for (int i = 0; i < 3000; ++i) {
        const OrientedBox a = RandomBox(rng);
        const OrientedBox b = RandomBox(rng);
        const float distance = GjkDistance(a, b);
        // The skipped band of 0.01 on either side is ten times the tolerance, so a gap that
        // Overlaps accepts as touching is never judged as apart.
        if (distance > 0.01f) {
            ++apart;
            EXPECT_FALSE(a.Overlaps(b, kTolerance)) << "case " << i << " distance " << distance;
        } else if (distance < -0.01f) {
            ++overlapping;
            EXPECT_TRUE(a.Overlaps(b, kTolerance)) << "case " << i << " distance " << distance;
        }
    }
    // Both outcomes must be well represented for the comparison to mean anything.
    EXPECT_GT(apart, 500);
    EXPECT_GT(overlapping, 500);
}

// First contact of a sweep is the moment the static test turns true.
TEST(OrientedBoxTest, SweepFindsTheFirstMomentOfOverlap) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> axis(-1.0f, 1.0f);
    int hits = 0;
    for (int i = 0; i < 2000; ++i) {
        OrientedBox mover = RandomBox(rng);
        const OrientedBox target = RandomBox(rng);
        const Vector3 direction =
            glm::normalize(Vector3(axis(rng), axis(rng), axis(rng)) + Vector3(1e-3f));
        // The mover is pulled back 4 units and swept over 8, so halfway through it passes the
        // place where it was drawn, close to the target. That makes hits frequent enough for the
        // count at the end.
        mover.center -= direction * 4.0f;
        const BoxSweepResult sweep = mover.Sweep(direction, 8.0f, target, kTolerance);
        // Works on a copy, so the mover keeps its starting pose for each probe.
        const auto overlapsAt = [&](float t, float tolerance = kTolerance) {
            OrientedBox moved = mover;
            moved.center += direction * t;
            return moved.Overlaps(target, tolerance);
        };
        if (sweep.outcome == SweepOutcome::Hit) {
            ++hits;
            // A grazing pass may leave the tolerance band again at once, but 1e-3 further on
            // the boxes are at most 1e-3 further apart.
            EXPECT_TRUE(overlapsAt(sweep.distance + 1e-3f, kTolerance + 1.1e-3f)) << "case " << i;
            // If the boxes already overlapped 0.001 earlier, the sweep would have reported the
            // contact too late.
            EXPECT_FALSE(overlapsAt(sweep.distance - 1e-3f)) << "case " << i;
            EXPECT_LT(glm::dot(sweep.normal, direction), 1e-4f) << "normal faces the mover";
            // ClosestPoint gives back a point that already belongs to the box, so a zero
            // difference means that the contact lies on or in the target.
            EXPECT_NEAR(glm::length(target.ClosestPoint(sweep.point) - sweep.point), 0.0f, 1e-4f);
        } else if (sweep.outcome == SweepOutcome::StartsOverlapping) {
            EXPECT_TRUE(overlapsAt(0.0f)) << "case " << i;
        } else {
            // A reported miss is checked by stepping along the path, and ASSERT ends the test at
            // the first overlap instead of repeating it for each later step.
            for (float t = 0.0f; t <= 8.0f; t += 0.05f) {
                ASSERT_FALSE(overlapsAt(t)) << "case " << i << " overlaps at " << t;
            }
        }
    }
    EXPECT_GT(hits, 300);
}

TEST(OrientedBoxTest, SweepReportsFaceContactAndItsNormal) {
    const OrientedBox mover = Box(Vector3(0, 0, 0), Vector3(2.0f, 1.0f, 1.0f));
    const OrientedBox wall = Box(Vector3(0, 0, 10), Vector3(4.0f, 4.0f, 1.0f));
    const BoxSweepResult sweep = mover.Sweep(Vector3(0, 0, 1), 20.0f, wall, kTolerance);
    ASSERT_EQ(sweep.outcome, SweepOutcome::Hit);
    // The mover's front is at z = 0.5 and the wall's near face at 9.5, a gap of 9. Contact begins
    // as soon as the gap shrinks to the tolerance, so the distance is 8.999.
    EXPECT_NEAR(sweep.distance, 9.0f - kTolerance, 1e-4f);
    EXPECT_TRUE(VectorsNear(sweep.normal, Vector3(0, 0, -1)));
    // The point lies on the wall's face, not on the mover's front, which stops at 9.499.
    EXPECT_NEAR(sweep.point.z, 9.5f, 1e-4f);
    // Two faces meet over an area, so any point within the mover's half width of 1 is accepted.
    EXPECT_LE(std::fabs(sweep.point.x), 1.0f + 1e-4f);

    // A reach of 8.5 ends before the contact at 8.999, and moving away misses however long the
    // sweep is.
    EXPECT_EQ(mover.Sweep(Vector3(0, 0, 1), 8.5f, wall, kTolerance).outcome, SweepOutcome::Miss);
    EXPECT_EQ(mover.Sweep(Vector3(0, 0, -1), 100.0f, wall, kTolerance).outcome, SweepOutcome::Miss);
    const BoxSweepResult inside =
        Box(Vector3(0, 0, 10), Vector3(1.0f)).Sweep(Vector3(1, 0, 0), 5.0f, wall, kTolerance);
    EXPECT_EQ(inside.outcome, SweepOutcome::StartsOverlapping);
    EXPECT_EQ(inside.distance, 0.0f);
}

}  // namespace
}  // namespace engine
