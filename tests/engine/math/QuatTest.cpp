/*
 * Checks the rotation helpers against the world axes and against one another. Most tests build a
 * quaternion, apply it to known directions or compare it with a second construction of the same
 * rotation, and use angular comparison so that the sign of the quaternion does not matter.
 * Degenerate input such as zero axes, parallel vectors and straight pitches is tested beside the
 * ordinary cases, because the general formulas break down there.
 */
#include "engine/math/Quat.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/math/MathTestHelpers.h"

namespace engine {
namespace {

using testing::RotationsNear;
using testing::VectorsNear;

// These four lines fix the sign of a positive turn about each axis; the other tests in this file
// build on them.
TEST(QuatTest, PositiveAnglesTurnRightPitchDownAndRollLeft) {
    EXPECT_TRUE(VectorsNear(Quat::AngleAxis(90.0f, Vec3::Up()) * Vec3::Forward(), Vec3::Right()));
    EXPECT_TRUE(VectorsNear(Quat::Euler(0.0f, 90.0f, 0.0f) * Vec3::Forward(), Vec3::Right()));
    EXPECT_TRUE(VectorsNear(Quat::Euler(90.0f, 0.0f, 0.0f) * Vec3::Forward(), Vec3::Down()));
    EXPECT_TRUE(VectorsNear(Quat::Euler(0.0f, 0.0f, 90.0f) * Vec3::Right(), Vec3::Up()));
}

TEST(QuatTest, EulerAppliesRollThenPitchThenYaw) {
    // Each would land elsewhere under another order.
    EXPECT_TRUE(VectorsNear(Quat::Euler(90.0f, 90.0f, 0.0f) * Vec3::Up(), Vec3::Right()));
    // The roll carries right to up, and the yaw then leaves up alone. With yaw first, right would
    // turn to back and stay there.
    EXPECT_TRUE(VectorsNear(Quat::Euler(0.0f, 90.0f, 90.0f) * Vec3::Right(), Vec3::Up()));
    // The roll carries right to up, then the pitch carries up to forward.
    EXPECT_TRUE(VectorsNear(Quat::Euler(90.0f, 0.0f, 90.0f) * Vec3::Right(), Vec3::Forward()));
    // In a quaternion product the rightmost factor acts first, so the roll stands last.
    EXPECT_TRUE(
        RotationsNear(Quat::Euler(Vector3(10.0f, 20.0f, 30.0f)),
                      Quat::AngleAxis(20.0f, Vec3::Up()) * Quat::AngleAxis(10.0f, Vec3::Right()) *
                          Quat::AngleAxis(30.0f, Vec3::Forward())));
}

TEST(QuatTest, AngleAxisNormalisesTheAxisAndIgnoresAZeroOne) {
    EXPECT_TRUE(RotationsNear(Quat::AngleAxis(30.0f, Vector3(0, 5, 0)), Quat::Euler(0, 30, 0)));
    // A zero axis has no direction to normalise, and the result must be the identity rather than
    // NaN.
    EXPECT_TRUE(RotationsNear(Quat::AngleAxis(30.0f, Vec3::Zero()), Quat::Identity()));
}

// Circular distance in degrees, so 359.99 and 0 are close.
float DegreesApart(float a, float b) {
    return std::fabs(Mathf::DeltaAngle(a, b));
}

TEST(QuatTest, ToEulerInvertsEulerAndStaysInZeroTo360) {
    // The pitches stay less than 90 degrees from level, where yaw and roll are unique and the
    // angles can be compared one by one. 89 and 271 come within a degree of that limit.
    const Vector3 cases[] = {
        {0, 0, 0},   {10, 20, 30},  {80, 200, 350}, {300, 45, 90},   {45, 0, 0},
        {0, 270, 0}, {359, 1, 180}, {271, 359, 5},  {-30, -60, -90}, {89, 120, 40},
    };
    for (const Vector3& euler : cases) {
        const Vector3 back = Quat::ToEuler(Quat::Euler(euler));
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
            // Input -30 comes back as 330, and a 0 may come back as 359.99, so a plain difference
            // would fail.
            EXPECT_LT(DegreesApart(back[i], euler[i]), 0.01f)
                << "axis " << i << " of " << testing::ToString(euler) << " came back as "
                << testing::ToString(back);
        }
    }
}

TEST(QuatTest, ToEulerAtStraightDownPutsTheWholeTurnIntoYaw) {
    // At this pitch yaw and roll turn about the same vertical line, so only their combination is
    // defined. Yaw 30 with roll 20 is the same rotation as yaw 10 with no roll, which is why the
    // angles themselves do not come back.
    const Quaternion q = Quat::Euler(90.0f, 30.0f, 20.0f);
    const Vector3 euler = Quat::ToEuler(q);
    EXPECT_NEAR(euler.x, 90.0f, 0.01f);
    EXPECT_NEAR(euler.z, 0.0f, 0.01f);
    // Yaw is checked through the rebuilt rotation, since the input yaw is no longer the right
    // answer.
    EXPECT_TRUE(RotationsNear(Quat::Euler(euler), q, 0.01f));
    EXPECT_TRUE(RotationsNear(Quat::Euler(Quat::ToEuler(Quat::Euler(270.0f, 30.0f, 20.0f))),
                              Quat::Euler(270.0f, 30.0f, 20.0f), 0.01f));
}

TEST(QuatTest, LookRotationAimsForwardAndKeepsUpAsCloseAsPossible) {
    EXPECT_TRUE(RotationsNear(Quat::LookRotation(Vec3::Forward()), Quat::Identity()));
    EXPECT_TRUE(RotationsNear(Quat::LookRotation(Vec3::Right()), Quat::Euler(0, 90, 0)));
    struct Case {
        Vector3 forward;
        Vector3 up;
    };
    const Case cases[] = {
        {{1, 2, 3}, Vec3::Up()},
        {{-4, -1, 0.5f}, Vec3::Up()},
        {{0, 0, -2}, Vec3::Up()},
        {{1, 0, 0}, {0, 1, 1}},  // up need not be perpendicular or unit
    };
    for (const Case& c : cases) {
        const Quaternion q = Quat::LookRotation(c.forward, c.up);
        const Vector3 forward = Vec3::Normalize(c.forward);
        EXPECT_TRUE(VectorsNear(q * Vec3::Forward(), forward));
        // Right comes from the cross product of up and forward, so it is perpendicular to both
        // whatever length or tilt the given up has.
        EXPECT_TRUE(VectorsNear(q * Vec3::Right(), Vec3::Normalize(Vec3::Cross(c.up, forward))));
        // The resulting up is square to forward and leans to the same side as the requested up; it
        // need not equal it.
        EXPECT_NEAR(Vec3::Dot(q * Vec3::Up(), forward), 0.0f, 1e-5f);
        EXPECT_GT(Vec3::Dot(q * Vec3::Up(), c.up), 0.0f);
    }
}

TEST(QuatTest, LookRotationRecoversARotationFromItsAxes) {
    const Quaternion q = Quat::Euler(25.0f, 140.0f, -35.0f);
    EXPECT_TRUE(RotationsNear(Quat::LookRotation(q * Vec3::Forward(), q * Vec3::Up()), q));
}

TEST(QuatTest, LookRotationAlongUpFallsBackToAPlainPitch) {
    // Forward parallel to up makes their cross product zero, so no right axis can be derived. The
    // expected fallback is a pitch of 90 degrees with no yaw or roll.
    EXPECT_TRUE(RotationsNear(Quat::LookRotation(Vec3::Down()), Quat::Euler(90, 0, 0)));
    EXPECT_TRUE(RotationsNear(Quat::LookRotation(Vec3::Up() * 3.0f), Quat::Euler(-90, 0, 0)));
    // A zero forward gives no direction at all and yields the identity.
    EXPECT_TRUE(RotationsNear(Quat::LookRotation(Vec3::Zero()), Quat::Identity()));
}

TEST(QuatTest, FromToRotationTurnsOneDirectionOntoAnother) {
    // Three of the pairs are exact opposites, where the cross product is zero and an axis has to
    // be chosen some other way. Lengths differ as well, since only direction counts.
    const Vector3 pairs[][2] = {
        {Vec3::Forward(), Vec3::Right()}, {{1, 2, 3}, {-2, 0.5f, 1}}, {{0, 0, 1}, {0, 0, -1}},
        {{0, 1, 0}, {0, -2, 0}},          {{1, 1, 0}, {-1, -1, 0}},
    };
    for (const auto& pair : pairs) {
        const Quaternion q = Quat::FromToRotation(pair[0], pair[1]);
        EXPECT_TRUE(VectorsNear(q * Vec3::Normalize(pair[0]), Vec3::Normalize(pair[1])))
            << testing::ToString(pair[0]) << " to " << testing::ToString(pair[1]);
    }
    // Turning round to face backwards is a yaw, not a somersault.
    EXPECT_TRUE(
        VectorsNear(Quat::FromToRotation(Vec3::Forward(), Vec3::Back()) * Vec3::Up(), Vec3::Up()));
    EXPECT_TRUE(RotationsNear(Quat::FromToRotation(Vec3::Zero(), Vec3::Up()), Quat::Identity()));
}

TEST(QuatTest, AngleIsPreciseForSmallAndLargeTurns) {
    struct Case {
        float degrees;
        Vector3 axis;
    };
    // For 0.1 degrees the quaternion dot product is about 1 - 3.8e-7, a few float steps below 1.
    // One step there shifts an arc cosine result by about 0.008 degrees, which is more than the
    // tolerance.
    const Case cases[] = {{0.1f, {0, 1, 0}}, {30.0f, {1, 2, 3}}, {179.0f, {1, 0, 0}}};
    const Quaternion base = Quat::Euler(10.0f, 20.0f, 30.0f);
    for (const Case& c : cases) {
        const Quaternion turned = base * Quat::AngleAxis(c.degrees, c.axis);
        EXPECT_NEAR(Quat::Angle(base, turned), c.degrees, 1e-3f);
        EXPECT_NEAR(Quat::Angle(base, -turned), c.degrees, 1e-3f);  // same rotation
    }
}

TEST(QuatTest, InterpolationsTakeTheShortArcAndClampT) {
    const Quaternion a = Quat::Identity();
    const Quaternion b = Quat::AngleAxis(90.0f, Vec3::Up());
    const Quaternion half = Quat::AngleAxis(45.0f, Vec3::Up());
    EXPECT_TRUE(RotationsNear(Quat::Slerp(a, b, 0.5f), half));
    // -b is the same rotation as b but has a negative dot product with a. Without flipping its
    // sign the blend would go the long way round.
    EXPECT_TRUE(RotationsNear(Quat::Slerp(a, -b, 0.5f), half));
    EXPECT_TRUE(RotationsNear(Quat::Slerp(a, b, 0.25f), Quat::AngleAxis(22.5f, Vec3::Up())));
    EXPECT_TRUE(RotationsNear(Quat::Slerp(a, b, 2.0f), b));
    // Unclamped, t = 2 doubles the 90-degree turn to 180.
    EXPECT_TRUE(RotationsNear(Quat::SlerpUnclamped(a, b, 2.0f), Quat::Euler(0, 180, 0)));
    EXPECT_TRUE(RotationsNear(Quat::Lerp(a, -b, 0.5f), half));
    EXPECT_TRUE(RotationsNear(Quat::Lerp(a, b, -1.0f), a));
    // A component-wise blend of unit quaternions is shorter than 1, so Lerp has to normalise its
    // result.
    EXPECT_NEAR(glm::length(Quat::Lerp(a, b, 0.3f)), 1.0f, 1e-6f);
}

TEST(QuatTest, RotateTowardsStepsByAtMostTheLimit) {
    const Quaternion target = Quat::AngleAxis(90.0f, Vec3::Up());
    EXPECT_TRUE(RotationsNear(Quat::RotateTowards(Quat::Identity(), target, 30.0f),
                              Quat::AngleAxis(30.0f, Vec3::Up())));
    // A limit of 120 exceeds the 90 degrees left, so the turn ends on the target.
    EXPECT_TRUE(RotationsNear(Quat::RotateTowards(Quat::Identity(), target, 120.0f), target));
    // The remaining angle is zero here, so a step fraction of limit over angle would divide by
    // zero.
    EXPECT_TRUE(RotationsNear(Quat::RotateTowards(target, target, 5.0f), target));
}

}  // namespace
}  // namespace engine
