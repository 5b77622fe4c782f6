#pragma once

#include "engine/math/MathTypes.h"
#include "engine/math/Vec3.h"

namespace engine {

// Rotation helpers in degrees. Euler angles are (x pitch, y yaw, z roll) applied roll first,
// then pitch, then yaw, so a positive x pitches the nose down and a positive y turns right.
struct Quat {
    static Quaternion Identity() { return Quaternion(1.0f, 0.0f, 0.0f, 0.0f); }

    // Rotation of angleDegrees about axis (normalised here); identity for a zero axis.
    static Quaternion AngleAxis(float angleDegrees, const Vector3& axis);
    // Euler(x, y, z) == AngleAxis(y, Up) * AngleAxis(x, Right) * AngleAxis(z, Forward).
    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(const Vector3& degrees) {
        return Euler(degrees.x, degrees.y, degrees.z);
    }
    // The Euler angles of q, each in [0, 360). At straight up or down (pitch 90 or 270) yaw and
    // roll cannot be told apart; the whole turn is then reported as yaw with zero roll.
    static Vector3 ToEuler(const Quaternion& q);

    // Rotation that turns +Z to forward and +Y as close to up as it can get. Identity for a zero
    // forward. When forward is parallel to up (or up is zero) there is no roll to choose, so the
    // result is FromToRotation(Forward, forward): looking straight down is a plain pitch of +90.
    static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vec3::Up());
    // Shortest rotation that turns direction from into direction to. Opposite directions turn
    // 180 degrees about world up when that is perpendicular to from, else about world right.
    // Identity when either is zero.
    static Quaternion FromToRotation(const Vector3& from, const Vector3& to);

    static Vector3 Rotate(const Quaternion& q, const Vector3& v) { return q * v; }
    static Quaternion Inverse(const Quaternion& q) { return glm::inverse(q); }
    static float Dot(const Quaternion& a, const Quaternion& b) { return glm::dot(a, b); }
    // Unit quaternion; identity for a (near) zero one.
    static Quaternion Normalize(const Quaternion& q);
    // Angle in degrees of the rotation between a and b, in [0, 180].
    static float Angle(const Quaternion& a, const Quaternion& b);

    // Spherical interpolation along the shorter arc; t is clamped to [0, 1].
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    // Normalised linear interpolation along the shorter arc; t is clamped to [0, 1]. Cheaper
    // than Slerp, with uneven speed over large angles.
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
    // Turns from towards to by at most maxDegrees, never overshooting; a negative step turns
    // away.
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);

private:
    Quat() = delete;
};

}  // namespace engine
