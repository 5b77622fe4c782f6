/*
 * Gives the math tests tolerant comparisons that return an AssertionResult, so a failed
 * EXPECT_TRUE prints the values or the angle involved.
 */
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/math/MathTypes.h"
#include "engine/math/Quat.h"

namespace engine::testing {

inline std::string ToString(const Vector3& v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) +
           ")";
}

// The tolerance applies to each component separately, not to the distance. A NaN component fails
// every comparison and so reports a failure.
inline ::testing::AssertionResult VectorsNear(const Vector3& actual, const Vector3& expected,
                                              float tolerance = 1e-5f) {
    const Vector3 d = actual - expected;
    if (std::fabs(d.x) <= tolerance && std::fabs(d.y) <= tolerance && std::fabs(d.z) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << ToString(actual) << " is not within " << tolerance << " of " << ToString(expected);
}

// Compares rotations, so q and -q count as equal.
inline ::testing::AssertionResult RotationsNear(const Quaternion& actual,
                                                const Quaternion& expected,
                                                float toleranceDegrees = 1e-3f) {
    // The tolerance is an angle in degrees, so it means the same for any pair of rotations, unlike
    // a comparison of the four components.
    const float angle = Quat::Angle(actual, expected);
    if (angle <= toleranceDegrees) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "rotations differ by " << angle << " degrees";
}

}  // namespace engine::testing
