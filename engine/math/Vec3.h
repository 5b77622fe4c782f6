#pragma once

#include "engine/math/MathTypes.h"
#include "engine/math/Mathf.h"

namespace engine {

// Named directions and vector helpers with gameplay semantics (clamped lerps, degrees, zero
// results instead of NaNs for degenerate input). Directions follow the world convention:
// +Z forward, +X right, +Y up.
struct Vec3 {
    static constexpr Vector3 Zero() { return Vector3(0.0f, 0.0f, 0.0f); }
    static constexpr Vector3 One() { return Vector3(1.0f, 1.0f, 1.0f); }
    static constexpr Vector3 Forward() { return Vector3(0.0f, 0.0f, 1.0f); }
    static constexpr Vector3 Back() { return Vector3(0.0f, 0.0f, -1.0f); }
    static constexpr Vector3 Up() { return Vector3(0.0f, 1.0f, 0.0f); }
    static constexpr Vector3 Down() { return Vector3(0.0f, -1.0f, 0.0f); }
    static constexpr Vector3 Right() { return Vector3(1.0f, 0.0f, 0.0f); }
    static constexpr Vector3 Left() { return Vector3(-1.0f, 0.0f, 0.0f); }

    static float Dot(const Vector3& a, const Vector3& b) { return glm::dot(a, b); }
    // The plain cross product: Cross(Right, Up) == Forward, Cross(Forward, Right) == Up.
    static Vector3 Cross(const Vector3& a, const Vector3& b) { return glm::cross(a, b); }
    static float Magnitude(const Vector3& v) { return glm::length(v); }
    static float SqrMagnitude(const Vector3& v) { return glm::dot(v, v); }
    static float Distance(const Vector3& a, const Vector3& b) { return glm::length(b - a); }
    // Component-wise product.
    static Vector3 Scale(const Vector3& a, const Vector3& b) { return a * b; }
    static Vector3 Min(const Vector3& a, const Vector3& b) { return glm::min(a, b); }
    static Vector3 Max(const Vector3& a, const Vector3& b) { return glm::max(a, b); }

    // Unit vector along v, or zero when v is too short (magnitude <= 1e-5) to have a direction.
    static Vector3 Normalize(const Vector3& v);
    // v shortened to maxLength if it is longer; direction kept.
    static Vector3 ClampMagnitude(const Vector3& v, float maxLength);

    // t is clamped to [0, 1].
    static Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
        return a + (b - a) * Mathf::Clamp01(t);
    }
    static Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
        return a + (b - a) * t;
    }
    // Steps current towards target by at most maxDistanceDelta, never overshooting.
    static Vector3 MoveTowards(const Vector3& current, const Vector3& target,
                               float maxDistanceDelta);

    // Unsigned angle between two directions in degrees, in [0, 180]; 0 when either is zero.
    static float Angle(const Vector3& from, const Vector3& to);
    // Angle with the sign of the turn about axis: SignedAngle(Forward, Right, Up) is +90.
    static float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);

    // Component of v along onNormal (which need not be unit); zero for a zero normal.
    static Vector3 Project(const Vector3& v, const Vector3& onNormal);
    // v with its component along planeNormal removed; v itself for a zero normal.
    static Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal);
    // Mirrors direction about the plane with the given unit normal.
    static Vector3 Reflect(const Vector3& direction, const Vector3& normal) {
        return direction - 2.0f * glm::dot(normal, direction) * normal;
    }

    // Vector form of Mathf::SmoothDamp; the speed limit applies to the length of the change.
    static Vector3 SmoothDamp(const Vector3& current, const Vector3& target,
                              Vector3& currentVelocity, float smoothTime, float maxSpeed,
                              float deltaTime);
    static Vector3 SmoothDamp(const Vector3& current, const Vector3& target,
                              Vector3& currentVelocity, float smoothTime, float deltaTime) {
        return SmoothDamp(current, target, currentVelocity, smoothTime, Mathf::Infinity, deltaTime);
    }

private:
    Vec3() = delete;
};

}  // namespace engine
