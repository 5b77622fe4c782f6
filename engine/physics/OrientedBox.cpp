#include "engine/physics/OrientedBox.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();
// Added to |R| so that the cross axes of (nearly) parallel edges, whose projections are all
// rounding noise, never separate boxes that overlap.
constexpr float kRotationEpsilon = 1e-6f;
// Edge pairs closer to parallel than this (sine of the angle) add no axis of their own: the
// face axes already decide, and the cross axis would only carry noise.
constexpr float kMinCrossAxisLength = 1e-4f;
// A direction this close to perpendicular to an axis is taken as parallel to the plane, so a
// rounding error of 1e-8 cannot turn into a hit a hundred million units away.
constexpr float kParallelSlope = 1e-7f;

// The two boxes and the sweep direction expressed in the frame of box a.
class SatFrame {
public:
    SatFrame(const OrientedBox& a, const OrientedBox& b, const Vector3& direction) : a_(a), b_(b) {
        const Vector3 offset = b.center - a.center;
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) {
                r_[i][j] = glm::dot(a.axes[i], b.axes[j]);
                absR_[i][j] = std::fabs(r_[i][j]) + kRotationEpsilon;
            }
            t_[i] = glm::dot(offset, a.axes[i]);
            d_[i] = glm::dot(direction, a.axes[i]);
        }
    }

    // Axis k of 15: 0-2 faces of a, 3-5 faces of b, 6-14 edge pairs. p is the centre offset
    // and v the direction projected on the (unnormalised) axis, radius the sum of both boxes'
    // projected half sizes, length the axis length. False for a degenerate edge pair.
    bool Axis(int k, float& p, float& v, float& radius, float& length) const {
        const Vector3& ha = a_.halfExtents;
        const Vector3& hb = b_.halfExtents;
        if (k < 3) {
            p = t_[k];
            v = d_[k];
            radius = ha[k] + hb[0] * absR_[k][0] + hb[1] * absR_[k][1] + hb[2] * absR_[k][2];
            length = 1.0f;
            return true;
        }
        if (k < 6) {
            const int j = k - 3;
            p = t_[0] * r_[0][j] + t_[1] * r_[1][j] + t_[2] * r_[2][j];
            v = d_[0] * r_[0][j] + d_[1] * r_[1][j] + d_[2] * r_[2][j];
            radius = ha[0] * absR_[0][j] + ha[1] * absR_[1][j] + ha[2] * absR_[2][j] + hb[j];
            length = 1.0f;
            return true;
        }
        const int i = (k - 6) / 3;
        const int j = (k - 6) % 3;
        const int i1 = (i + 1) % 3;
        const int i2 = (i + 2) % 3;
        const int j1 = (j + 1) % 3;
        const int j2 = (j + 2) % 3;
        // In a's frame, a_i x b_j has components -r[i2][j] along a_i1 and r[i1][j] along a_i2.
        length = std::sqrt(r_[i1][j] * r_[i1][j] + r_[i2][j] * r_[i2][j]);
        if (length < kMinCrossAxisLength) {
            return false;
        }
        p = t_[i2] * r_[i1][j] - t_[i1] * r_[i2][j];
        v = d_[i2] * r_[i1][j] - d_[i1] * r_[i2][j];
        radius = ha[i1] * absR_[i2][j] + ha[i2] * absR_[i1][j] + hb[j1] * absR_[i][j2] +
                 hb[j2] * absR_[i][j1];
        return true;
    }

    Vector3 WorldAxis(int k) const {
        if (k < 3) {
            return a_.axes[k];
        }
        if (k < 6) {
            return b_.axes[k - 3];
        }
        return glm::cross(a_.axes[(k - 6) / 3], b_.axes[(k - 6) % 3]);
    }

private:
    const OrientedBox& a_;
    const OrientedBox& b_;
    float r_[3][3];
    float absR_[3][3];
    float t_[3];
    float d_[3];
};

}  // namespace

OrientedBox OrientedBox::FromPose(const Vector3& center, const Quaternion& rotation,
                                  const Vector3& halfExtents) {
    OrientedBox box;
    box.center = center;
    const float length = glm::length(rotation);
    const Quaternion unit = length > 1e-6f ? rotation / length : Quaternion(1.0f, 0.0f, 0.0f, 0.0f);
    const glm::mat3 m = glm::mat3_cast(unit);
    box.axes[0] = m[0];
    box.axes[1] = m[1];
    box.axes[2] = m[2];
    box.halfExtents = glm::abs(halfExtents);
    return box;
}

Vector3 OrientedBox::AabbExtents() const {
    return glm::abs(axes[0]) * halfExtents.x + glm::abs(axes[1]) * halfExtents.y +
           glm::abs(axes[2]) * halfExtents.z;
}

Vector3 OrientedBox::ClosestPoint(const Vector3& point) const {
    const Vector3 offset = point - center;
    Vector3 result = center;
    for (int i = 0; i < 3; ++i) {
        const float along = std::clamp(glm::dot(offset, axes[i]), -halfExtents[i], halfExtents[i]);
        result += axes[i] * along;
    }
    return result;
}

bool OrientedBox::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                          float& distance, Vector3& normal) const {
    const Vector3 offset = origin - center;
    float enter = -kInfinity;
    float exit = kInfinity;
    int enterAxis = -1;
    float enterSign = 0.0f;
    for (int i = 0; i < 3; ++i) {
        const float e = glm::dot(axes[i], offset);
        const float f = glm::dot(axes[i], direction);
        const float h = halfExtents[i];
        if (std::fabs(f) < kParallelSlope) {
            if (e < -h || e > h) {
                return false;
            }
            continue;
        }
        float t1 = (-h - e) / f;
        float t2 = (h - e) / f;
        // Moving along +axis the ray comes in through the -axis face.
        float sign = -1.0f;
        if (t1 > t2) {
            std::swap(t1, t2);
            sign = 1.0f;
        }
        if (t1 > enter) {
            enter = t1;
            enterAxis = i;
            enterSign = sign;
        }
        exit = std::min(exit, t2);
        if (enter > exit) {
            return false;
        }
    }
    // Entering at 0 or before means the ray starts on the surface or inside (or the box lies
    // behind it). Starting on the surface counts as inside: a ray cast from a box's face must
    // not stop at distance 0 and hide what lies beyond.
    if (enterAxis < 0 || enter <= 0.0f || enter > maxDistance) {
        return false;
    }
    distance = enter;
    normal = axes[enterAxis] * enterSign;
    return true;
}

bool OrientedBox::Overlaps(const OrientedBox& other, float tolerance) const {
    const SatFrame frame(*this, other, Vector3(0.0f));
    for (int k = 0; k < 15; ++k) {
        float p = 0.0f;
        float v = 0.0f;
        float radius = 0.0f;
        float length = 0.0f;
        if (frame.Axis(k, p, v, radius, length) && std::fabs(p) > radius + tolerance * length) {
            return false;
        }
    }
    return true;
}

BoxSweepResult OrientedBox::Sweep(const Vector3& direction, float maxDistance,
                                  const OrientedBox& target, float tolerance) const {
    BoxSweepResult result;
    const SatFrame frame(*this, target, direction);
    float enter = -kInfinity;
    float exit = kInfinity;
    int enterAxis = -1;
    for (int k = 0; k < 15; ++k) {
        float p = 0.0f;
        float v = 0.0f;
        float radius = 0.0f;
        float length = 0.0f;
        if (!frame.Axis(k, p, v, radius, length)) {
            continue;
        }
        // On a unit axis the slope test means the same for face and edge axes.
        const float inverseLength = 1.0f / length;
        p *= inverseLength;
        v *= inverseLength;
        radius = radius * inverseLength + tolerance;
        // Along this axis the target's offset from the mover at travel t is p - t * v; the
        // boxes overlap on the axis while |p - t * v| <= radius.
        if (std::fabs(v) < kParallelSlope) {
            if (std::fabs(p) > radius) {
                return result;
            }
            continue;
        }
        float t0 = (p - radius) / v;
        float t1 = (p + radius) / v;
        if (t0 > t1) {
            std::swap(t0, t1);
        }
        if (t0 > enter) {
            enter = t0;
            enterAxis = k;
        }
        exit = std::min(exit, t1);
        if (enter > exit || enter > maxDistance || exit < 0.0f) {
            return result;
        }
    }
    if (enter <= 0.0f) {
        result.outcome = SweepOutcome::StartsOverlapping;
        result.normal = -direction;
        return result;
    }
    result.outcome = SweepOutcome::Hit;
    result.distance = enter;
    // The entering axis separates the boxes just before contact; point it at the mover.
    OrientedBox moved = *this;
    moved.center += direction * enter;
    const Vector3 axis = glm::normalize(frame.WorldAxis(enterAxis));
    const float side = glm::dot(axis, target.center - moved.center);
    result.normal = side > 0.0f ? -axis : axis;
    // Alternating projections settle on the patch where the two boxes touch.
    Vector3 onTarget = target.ClosestPoint(moved.center);
    for (int n = 0; n < 3; ++n) {
        onTarget = target.ClosestPoint(moved.ClosestPoint(onTarget));
    }
    result.point = onTarget;
    return result;
}

}  // namespace engine
