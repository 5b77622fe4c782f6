/*
 * Each helper takes its vectors by const reference and returns a new one; SmoothDamp alone also
 * writes back, through currentVelocity. Degenerate input gets a fixed answer before any division,
 * and Normalize's exact Zero() serves Quat as the test for "no direction". Lengths are compared
 * squared where possible, leaving the square root to the branch that needs it.
 */
#include "engine/math/Vec3.h"

#include <algorithm>
#include <cmath>

namespace engine {

Vector3 Vec3::Normalize(const Vector3& v) {
    const float magnitude = glm::length(v);
    return magnitude > 1e-5f ? v / magnitude : Zero();
}

Vector3 Vec3::ClampMagnitude(const Vector3& v, float maxLength) {
    const float sqrMagnitude = SqrMagnitude(v);
    // An infinite maxLength squares to infinity, so v comes back unchanged; the SmoothDamp
    // overload without a speed limit relies on this. For (3, 4, 0) and 2, 25 > 4 gives a factor of
    // 2/5 and the result (1.2, 1.6, 0).
    if (sqrMagnitude > maxLength * maxLength) {
        return v * (maxLength / std::sqrt(sqrMagnitude));
    }
    return v;
}

Vector3 Vec3::MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
    const Vector3 toTarget = target - current;
    const float sqrDistance = SqrMagnitude(toTarget);
    // The sign test matters because squaring hides it: at distance 3 a step of -5 would pass 9 <=
    // 25 and snap to the target instead of backing away by 5.
    if (sqrDistance == 0.0f ||
        (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta)) {
        return target;
    }
    return current + toTarget * (maxDistanceDelta / std::sqrt(sqrDistance));
}

float Vec3::Angle(const Vector3& from, const Vector3& to) {
    const float denominator = std::sqrt(SqrMagnitude(from) * SqrMagnitude(to));
    if (denominator < 1e-15f) {
        return 0.0f;
    }
    // Rounding can push the cosine of parallel vectors just past 1.
    const float cosine = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(cosine) * Mathf::Rad2Deg;
}

float Vec3::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    // Sign(0) is 1, so parallel vectors give 0 and opposite ones +180.
    return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

Vector3 Vec3::Project(const Vector3& v, const Vector3& onNormal) {
    const float sqrMagnitude = SqrMagnitude(onNormal);
    if (sqrMagnitude < Mathf::Epsilon) {
        return Zero();
    }
    return onNormal * (Dot(v, onNormal) / sqrMagnitude);
}

Vector3 Vec3::ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
    const float sqrMagnitude = SqrMagnitude(planeNormal);
    if (sqrMagnitude < Mathf::Epsilon) {
        return v;
    }
    return v - planeNormal * (Dot(v, planeNormal) / sqrMagnitude);
}

Vector3 Vec3::SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity,
                         float smoothTime, float maxSpeed, float deltaTime) {
    if (!(deltaTime > 0.0f)) {
        return current;
    }
    // Same spring as Mathf::SmoothDamp, on all three axes at once.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

    const Vector3 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
    const Vector3 limitedTarget = current - change;

    const Vector3 temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    Vector3 output = limitedTarget + (change + temp) * decay;

    // Positive once output lies beyond the plane through target at right angles to the path.
    if (Dot(target - current, output - target) > 0.0f) {
        output = target;
        currentVelocity = Zero();
    }
    return output;
}

}  // namespace engine
