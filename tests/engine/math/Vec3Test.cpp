/*
 * Checks the vector helpers by calling them on small vectors whose results can be worked out by
 * hand. Exact equality is used where a function must return an input or zero unchanged, and a
 * tolerance where it divides or takes a root. Near-zero vectors recur because they have no usable
 * direction.
 */
#include "engine/math/Vec3.h"

#include <gtest/gtest.h>

#include "tests/engine/math/MathTestHelpers.h"

namespace engine {
namespace {

using testing::VectorsNear;

TEST(Vec3Test, CrossProductFollowsTheWorldAxes) {
    // The three products form one cycle, right, up, forward, and reversing a pair would flip the
    // sign.
    EXPECT_EQ(Vec3::Cross(Vec3::Right(), Vec3::Up()), Vec3::Forward());
    EXPECT_EQ(Vec3::Cross(Vec3::Up(), Vec3::Forward()), Vec3::Right());
    EXPECT_EQ(Vec3::Cross(Vec3::Forward(), Vec3::Right()), Vec3::Up());
}

TEST(Vec3Test, AngleIsInDegreesAndZeroForDegenerateVectors) {
    struct Case {
        Vector3 from;
        Vector3 to;
        float expected;
    };
    // The cut-off for a direction is far lower here than in Normalize: 1e-8 still has an angle,
    // while the square of 1e-20 is below the normal float range and the result is 0.
    const Case cases[] = {
        {Vec3::Right(), Vec3::Up(), 90.0f},
        {Vec3::Forward(), Vec3::Back(), 180.0f},
        {Vec3::Forward(), Vec3::Forward() * 5.0f, 0.0f},
        {Vector3(1.0f, 1.0f, 0.0f), Vec3::Right(), 45.0f},
        {Vector3(1e-8f, 0.0f, 0.0f), Vec3::Up(), 90.0f},  // short but still a direction
        {Vector3(1e-20f, 0.0f, 0.0f), Vec3::Up(), 0.0f},
        {Vec3::Zero(), Vec3::Up(), 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Vec3::Angle(c.from, c.to), c.expected, 1e-3f)
            << testing::ToString(c.from) << " to " << testing::ToString(c.to);
    }
}

TEST(Vec3Test, SignedAngleIsPositiveForATurnToTheRightAboutUp) {
    EXPECT_NEAR(Vec3::SignedAngle(Vec3::Forward(), Vec3::Right(), Vec3::Up()), 90.0f, 1e-4f);
    EXPECT_NEAR(Vec3::SignedAngle(Vec3::Forward(), Vec3::Left(), Vec3::Up()), -90.0f, 1e-4f);
    // Turning the axis over flips the sign, while the size of the angle stays 90.
    EXPECT_NEAR(Vec3::SignedAngle(Vec3::Forward(), Vec3::Right(), Vec3::Down()), -90.0f, 1e-4f);
}

TEST(Vec3Test, ProjectionsHandleUnnormalisedAndZeroNormals) {
    const Vector3 v(3.0f, 4.0f, 5.0f);
    // The normal has length 2, so its squared length must be divided out: 8 / 4 * 2 gives 4.
    EXPECT_TRUE(VectorsNear(Vec3::Project(v, Vector3(0.0f, 2.0f, 0.0f)), Vector3(0, 4, 0)));
    EXPECT_TRUE(VectorsNear(Vec3::ProjectOnPlane(v, Vector3(0.0f, 2.0f, 0.0f)), Vector3(3, 0, 5)));
    EXPECT_EQ(Vec3::Project(v, Vec3::Zero()), Vec3::Zero());
    // With no plane to project on, the vector comes back unchanged.
    EXPECT_EQ(Vec3::ProjectOnPlane(v, Vec3::Zero()), v);
}

TEST(Vec3Test, NormalizeGivesZeroForNearZeroVectors) {
    EXPECT_TRUE(VectorsNear(Vec3::Normalize(Vector3(0.0f, 3.0f, 4.0f)), Vector3(0, 0.6f, 0.8f)));
    // The zero cut-off lies between these lengths: 2e-5 is normalised and 1e-6 gives zero.
    EXPECT_TRUE(VectorsNear(Vec3::Normalize(Vector3(2e-5f, 0.0f, 0.0f)), Vec3::Right()));
    EXPECT_EQ(Vec3::Normalize(Vector3(1e-6f, 0.0f, 0.0f)), Vec3::Zero());
    EXPECT_EQ(Vec3::Normalize(Vec3::Zero()), Vec3::Zero());
}

TEST(Vec3Test, MoveTowardsStepsAlongTheLineAndLandsExactly) {
    EXPECT_TRUE(
        VectorsNear(Vec3::MoveTowards(Vec3::Zero(), Vector3(10, 0, 0), 3.0f), Vector3(3, 0, 0)));
    // The distance is 5, so a step of 2.5 goes exactly half way.
    EXPECT_TRUE(VectorsNear(Vec3::MoveTowards(Vector3(1, 1, 1), Vector3(1, 4, 5), 2.5f),
                            Vector3(1, 2.5f, 3)));
    const Vector3 target(0.1f, 0.2f, 0.3f);
    // A step longer than the distance returns the target itself, with no rounding from start plus
    // offset.
    EXPECT_EQ(Vec3::MoveTowards(Vec3::Zero(), target, 1.0f), target);
}

TEST(Vec3Test, LerpClampsAndClampMagnitudeKeepsDirection) {
    EXPECT_EQ(Vec3::Lerp(Vec3::Zero(), Vec3::One(), 2.0f), Vec3::One());
    EXPECT_TRUE(
        VectorsNear(Vec3::LerpUnclamped(Vec3::Zero(), Vec3::One(), 2.0f), Vector3(2, 2, 2)));
    // The length is 5, so each component is scaled by 2 / 5; the vector below is already short
    // enough and stays as it is.
    EXPECT_TRUE(VectorsNear(Vec3::ClampMagnitude(Vector3(0, 3, 4), 2.0f), Vector3(0, 1.2f, 1.6f)));
    EXPECT_EQ(Vec3::ClampMagnitude(Vector3(0, 3, 4), 6.0f), Vector3(0, 3, 4));
}

TEST(Vec3Test, ReflectMirrorsAboutTheNormal) {
    EXPECT_TRUE(VectorsNear(Vec3::Reflect(Vector3(1, -1, 0), Vec3::Up()), Vector3(1, 1, 0)));
}

TEST(Vec3Test, SmoothDampSettlesOnTargetWithoutOvershoot) {
    const Vector3 target(4.0f, -2.0f, 8.0f);
    Vector3 value = Vec3::Zero();
    Vector3 velocity = Vec3::Zero();
    for (int frame = 0; frame < 120; ++frame) {
        value = Vec3::SmoothDamp(value, target, velocity, 0.4f, 1.0f / 60.0f);
        // Progress is measured along the line to the target, so passing it would give more than
        // the target's length.
        ASSERT_LE(Vec3::Dot(value, Vec3::Normalize(target)), Vec3::Magnitude(target) + 1e-4f);
    }
    EXPECT_TRUE(VectorsNear(value, target, 0.05f));
}

}  // namespace
}  // namespace engine
