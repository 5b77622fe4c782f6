#pragma once

#include "engine/math/MathTypes.h"

namespace engine {

// What a box swept along a line met, as seen from the moving box.
enum class SweepOutcome {
    Miss,
    StartsOverlapping,  // already overlapping (or touching) where the sweep starts
    Hit,                // first contact somewhere along the sweep
};

struct BoxSweepResult {
    SweepOutcome outcome = SweepOutcome::Miss;
    float distance = 0.0f;  // travel until first contact (0 when starting inside)
    Vector3 normal{0.0f};   // unit, pointing from the target back towards the mover
    Vector3 point{0.0f};    // a point of the target's surface where the boxes touch
};

// A box in world space: centre, three unit axes and half extents along them. Every collider of
// the engine is a box, so queries answer with closed-form box maths instead of the general
// convex algorithms: exact, cheap and the same notion of "touching" in every query.
struct OrientedBox {
    Vector3 center{0.0f};
    Vector3 axes[3] = {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}};
    Vector3 halfExtents{0.5f};

    // rotation need not be normalised; negative half extents count by their magnitude.
    static OrientedBox FromPose(const Vector3& center, const Quaternion& rotation,
                                const Vector3& halfExtents);

    // Half size of the world-aligned box that encloses this one.
    Vector3 AabbExtents() const;
    // The point of the box (surface or inside) nearest to point.
    Vector3 ClosestPoint(const Vector3& point) const;

    // Ray from origin along the unit direction. Only an entry at a distance above 0 counts: a
    // ray that starts inside the box or on its surface does not hit it. Grazing a face or an
    // edge is a hit.
    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                 float& distance, Vector3& normal) const;

    // Separating-axis test on the 15 box axes. Boxes closer than tolerance count as
    // overlapping, so touching boxes overlap despite rounding.
    bool Overlaps(const OrientedBox& other, float tolerance) const;

    // This box moved along the unit direction by up to maxDistance against a still target,
    // on the same axes and tolerance as Overlaps, so a sweep of length 0 agrees with it.
    BoxSweepResult Sweep(const Vector3& direction, float maxDistance, const OrientedBox& target,
                         float tolerance) const;
};

}  // namespace engine
