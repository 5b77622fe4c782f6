#include "engine/math/Quat.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Degrees wrapped into [0, 360).
float WrapDegrees(float degrees) {
    return Mathf::Repeat(degrees, 360.0f);
}

}  // namespace

Quaternion Quat::AngleAxis(float angleDegrees, const Vector3& axis) {
    const Vector3 unitAxis = Vec3::Normalize(axis);
    if (unitAxis == Vec3::Zero()) {
        return Identity();
    }
    const float halfAngle = angleDegrees * Mathf::Deg2Rad * 0.5f;
    const Vector3 xyz = unitAxis * std::sin(halfAngle);
    return Quaternion(std::cos(halfAngle), xyz.x, xyz.y, xyz.z);
}

Quaternion Quat::Euler(float x, float y, float z) {
    return AngleAxis(y, Vec3::Up()) * AngleAxis(x, Vec3::Right()) * AngleAxis(z, Vec3::Forward());
}

Vector3 Quat::ToEuler(const Quaternion& q) {
    const Quaternion n = Normalize(q);
    const float w = n.w, x = n.x, y = n.y, z = n.z;
    // Rotation matrix entries (row, column) of Ry(yaw) * Rx(pitch) * Rz(roll). In that product
    // m12 = -sin(pitch), (m02, m22) = cos(pitch) * (sin, cos)(yaw) and
    // (m10, m11) = cos(pitch) * (sin, cos)(roll).
    const float m00 = 1.0f - 2.0f * (y * y + z * z);
    const float m01 = 2.0f * (x * y - w * z);
    const float m02 = 2.0f * (x * z + w * y);
    const float m10 = 2.0f * (x * y + w * z);
    const float m11 = 1.0f - 2.0f * (x * x + z * z);
    const float m12 = 2.0f * (y * z - w * x);
    const float m22 = 1.0f - 2.0f * (x * x + y * y);

    const float cosPitch = std::hypot(m10, m11);
    // atan2 against the recovered cosine keeps pitch accurate close to straight up or down,
    // where asin loses precision.
    const float pitch = std::atan2(-m12, cosPitch);
    float yaw = 0.0f;
    float roll = 0.0f;
    if (cosPitch > 1e-4f) {
        yaw = std::atan2(m02, m22);
        roll = std::atan2(m10, m11);
    } else {
        // Gimbal lock: only yaw - roll (nose up) or yaw + roll (nose down) is defined.
        yaw = -m12 > 0.0f ? std::atan2(m01, m00) : std::atan2(-m01, m00);
    }
    return Vector3(WrapDegrees(pitch * Mathf::Rad2Deg), WrapDegrees(yaw * Mathf::Rad2Deg),
                   WrapDegrees(roll * Mathf::Rad2Deg));
}

Quaternion Quat::LookRotation(const Vector3& forward, const Vector3& up) {
    const Vector3 f = Vec3::Normalize(forward);
    if (f == Vec3::Zero()) {
        return Identity();
    }
    const Vector3 right = Vec3::Normalize(Vec3::Cross(up, f));
    if (right == Vec3::Zero()) {
        return FromToRotation(Vec3::Forward(), f);
    }
    const Vector3 trueUp = Vec3::Cross(f, right);
    // Columns are where the rotation sends +X, +Y and +Z.
    return Normalize(glm::quat_cast(glm::mat3(right, trueUp, f)));
}

Quaternion Quat::FromToRotation(const Vector3& from, const Vector3& to) {
    const Vector3 a = Vec3::Normalize(from);
    const Vector3 b = Vec3::Normalize(to);
    if (a == Vec3::Zero() || b == Vec3::Zero()) {
        return Identity();
    }
    const float cosine = Vec3::Dot(a, b);
    if (cosine < -1.0f + 1e-6f) {
        // Any axis perpendicular to from works; prefer one that keeps the world's up or right.
        Vector3 axis = Vec3::Normalize(Vec3::ProjectOnPlane(Vec3::Up(), a));
        if (axis == Vec3::Zero()) {
            axis = Vec3::Normalize(Vec3::ProjectOnPlane(Vec3::Right(), a));
        }
        return Quaternion(0.0f, axis.x, axis.y, axis.z);
    }
    // The quaternion for twice the half-way angle: (1 + cos, sin * axis) normalised.
    const Vector3 c = Vec3::Cross(a, b);
    return Normalize(Quaternion(1.0f + cosine, c.x, c.y, c.z));
}

Quaternion Quat::Normalize(const Quaternion& q) {
    const float length = glm::length(q);
    if (length < 1e-12f) {
        return Identity();
    }
    return q / length;
}

float Quat::Angle(const Quaternion& a, const Quaternion& b) {
    // The angle of the relative rotation, from atan2 so that small angles stay precise.
    const Quaternion relative = glm::conjugate(a) * b;
    const float sinHalf = glm::length(Vector3(relative.x, relative.y, relative.z));
    const float cosHalf = std::fabs(relative.w);
    return 2.0f * std::atan2(sinHalf, cosHalf) * Mathf::Rad2Deg;
}

Quaternion Quat::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quat::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    const Quaternion from = Normalize(a);
    Quaternion to = Normalize(b);
    float cosine = glm::dot(from, to);
    // q and -q are the same rotation; pick the one on the short arc.
    if (cosine < 0.0f) {
        to = -to;
        cosine = -cosine;
    }
    if (cosine > 1.0f - 1e-6f) {
        return Normalize(from * (1.0f - t) + to * t);
    }
    const float angle = std::acos(cosine);
    const float sinAngle = std::sin(angle);
    return Normalize(from * (std::sin((1.0f - t) * angle) / sinAngle) +
                     to * (std::sin(t * angle) / sinAngle));
}

Quaternion Quat::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    t = Mathf::Clamp01(t);
    const Quaternion to = glm::dot(a, b) < 0.0f ? -b : b;
    return Normalize(a * (1.0f - t) + to * t);
}

Quaternion Quat::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    const float angle = Angle(from, to);
    if (angle == 0.0f) {
        return Normalize(to);
    }
    return SlerpUnclamped(from, to, std::min(1.0f, maxDegrees / angle));
}

}  // namespace engine
