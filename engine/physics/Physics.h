#pragma once

#include <cstdint>
#include <limits>
#include <span>

#include "engine/math/MathTypes.h"
#include "engine/math/Quat.h"

namespace engine {

class BoxCollider;

// Whether a query sees trigger colliders. UseGlobal follows PhysicsWorld::QueriesHitTriggers().
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

struct RaycastHit {
    Vector3 point{0.0f};
    Vector3 normal{0.0f};
    float distance = 0.0f;
    BoxCollider* collider = nullptr;  // nullptr: nothing was hit
};

// The scene queries. Gameplay contacts are found with these probes rather than through the
// contact solver, so they are exact for boxes and allocate nothing once warm.
//
// Every query first brings the query structures up to date with whatever moved, changed layer,
// size or enabled state since the previous query, so a change is always seen by the very next
// query. Layer masks test the bit (1 << layer) of the collider's object; the layer collision
// matrix of PhysicsWorld only concerns the simulation.
//
// Touching counts: boxes whose gap is at most kTouchTolerance overlap (and a box cast reports
// first contact at that gap), so resting and abutting boxes are found despite rounding.
//
// Bad input throws std::invalid_argument naming the query and the problem: an empty results
// buffer, a zero direction, a NaN or infinite position, extent or orientation, negative half
// extents, a NaN or negative maxDistance (an infinite one is fine).
struct Physics {
    static constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    static constexpr float kTouchTolerance = 1e-3f;

    // Nearest collider entered by the ray within maxDistance. A ray that starts inside a
    // collider, or on its surface, does not report that collider (but does report others
    // further along), so hits always have a distance above 0. direction is normalised here.
    // hit is cleared (collider nullptr) when nothing is hit.
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = kInfinity, std::uint32_t layerMask = kAllLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Colliders overlapping (or touching) the oriented box; returns how many were written.
    // Colliders beyond the buffer's size are dropped; the order is unspecified.
    static int OverlapBoxNonAlloc(
        const Vector3& center, const Vector3& halfExtents, std::span<BoxCollider*> results,
        const Quaternion& orientation = Quat::Identity(), std::uint32_t layerMask = kAllLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Every collider the oriented box touches while it moves along direction (normalised here)
    // for up to maxDistance, one hit per collider at its first contact. A collider that already
    // overlaps the box at the start is reported with distance 0, point (0,0,0) and the normal
    // opposite to the direction. Results are unordered; when more colliders are hit than fit,
    // the nearest ones are kept. Returns how many were written.
    static int BoxCastNonAlloc(
        const Vector3& center, const Vector3& halfExtents, const Vector3& direction,
        std::span<RaycastHit> results, const Quaternion& orientation = Quat::Identity(),
        float maxDistance = kInfinity, std::uint32_t layerMask = kAllLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

private:
    Physics() = delete;
};

}  // namespace engine
