#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "engine/math/MathTypes.h"
#include "engine/physics/Physics.h"

namespace engine {

class BoxCollider;
class Rigidbody;
struct RaycastCommand;

// The physics of the game, on Bullet. Two halves share the colliders:
//
// - Queries (the Physics facade, RaycastCommand): every enabled collider on an active object
//   is a box in a Bullet dynamic AABB tree. Before each query the tree catches up with every
//   collider whose transform WorldVersion() changed since the previous query (or whose size,
//   centre or enabled state changed), so the next query sees it; when nothing moved that costs
//   one version compare per collider. Layers and trigger flags are read at query time.
// - Simulation (Step): a btDiscreteDynamicsWorld with a DBVT broadphase, the default collision
//   configuration and the sequential impulse solver. Non-trigger colliders without a Rigidbody
//   are static obstacles; Rigidbodies are compounds of their colliders. Contacts are filtered
//   by a 32 x 32 layer collision matrix on the layers of the colliders' objects (a Rigidbody's
//   own layer for the whole body). Changes to the scene reach the simulation at the next step.
class PhysicsWorld {
public:
    // Scene queries asked since the last ResetQueryCounts() (or Reset): what a frame costs in
    // probes. Every query counts once, including one that hits nothing; a batch counts each of
    // its rays. Queries rejected for bad input are not counted.
    struct QueryCounts {
        long long rays = 0;
        long long overlaps = 0;
        long long boxCasts = 0;
        long long Total() const { return rays + overlaps + boxCasts; }
    };

    static constexpr int kLayerCount = 32;
    static constexpr Vector3 kDefaultGravity{0.0f, -9.81f, 0.0f};

    static PhysicsWorld& Instance();
    // Makes the main loop step this world once per fixed step. Hosts call it once at start-up
    // (and again after MainLoop::Shutdown, which drops every hook).
    static void Install();

    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Back to an empty world with default settings. Colliders and bodies that are still alive
    // are let go: they stay out of the world until they are enabled again. For tests.
    void Reset();

    // One simulation step of exactly fixedDeltaTime (no substeps), then dynamic bodies write
    // their poses to their transforms. fixedDeltaTime must be positive and finite.
    void Step(float fixedDeltaTime);
    // Simulated seconds so far (the sum of the steps since the last Reset).
    double SimulatedTime() const { return simulatedTime_; }
    // How far scaled time has run past the last step, in steps (0..1): the alpha for
    // Rigidbody::InterpolatedPose when the main loop does the stepping.
    float InterpolationAlpha() const;

    Vector3 Gravity() const { return gravity_; }
    void SetGravity(const Vector3& gravity);

    // What QueryTriggerInteraction::UseGlobal and batched rays do with triggers; default true.
    bool QueriesHitTriggers() const { return queriesHitTriggers_; }
    void SetQueriesHitTriggers(bool hitTriggers) { queriesHitTriggers_ = hitTriggers; }

    // Layer collision matrix of the simulation (symmetric; default: every pair collides).
    // Layers outside 0..31 throw std::invalid_argument.
    void SetLayerCollision(int layerA, int layerB, bool collide);
    bool GetLayerCollision(int layerA, int layerB) const;
    // Row of the matrix as a mask: bit b set when the layer collides with layer b. Setting a
    // row also sets the matching column, e.g. SetLayerCollisionMask(a, 1u << b) lets layer a
    // hit layer b and nothing else.
    std::uint32_t LayerCollisionMask(int layer) const;
    void SetLayerCollisionMask(int layer, std::uint32_t mask);

    const QueryCounts& Queries() const { return queryCounts_; }
    void ResetQueryCounts() { queryCounts_ = QueryCounts{}; }

    // Enabled colliders on active objects (what the queries see).
    int ColliderCount() const;
    // Rigidbodies that are in the simulation right now (enabled, active, with colliders).
    int SimulatedBodyCount() const;

private:
    friend class BoxCollider;
    friend class Rigidbody;
    friend struct Physics;
    friend struct RaycastCommand;
    struct Impl;

    PhysicsWorld();

    void AddCollider(BoxCollider& collider);
    void RemoveCollider(BoxCollider& collider);
    void MarkColliderChanged(BoxCollider& collider);
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    void MarkBodyChanged(Rigidbody& body);
    // Lets go of every collider and body without touching their Bullet objects' worlds again.
    void DetachAll();

    void SyncQueries();
    void SyncSimulation();
    void WriteBackBodies();

    bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                 float maxDistance, std::uint32_t layerMask, QueryTriggerInteraction triggers);
    int OverlapBox(const Vector3& center, const Vector3& halfExtents,
                   std::span<BoxCollider*> results, const Quaternion& orientation,
                   std::uint32_t layerMask, QueryTriggerInteraction triggers);
    int BoxCast(const Vector3& center, const Vector3& halfExtents, const Vector3& direction,
                std::span<RaycastHit> results, const Quaternion& orientation, float maxDistance,
                std::uint32_t layerMask, QueryTriggerInteraction triggers);
    void RaycastBatch(std::span<const RaycastCommand> commands, std::span<RaycastHit> results);
    // Ray against the query tree; direction unit, input already checked.
    bool CastRay(const Vector3& origin, const Vector3& direction, float maxDistance,
                 std::uint32_t layerMask, bool hitTriggers, RaycastHit& hit);
    bool HitsTriggers(QueryTriggerInteraction triggers) const;

    std::unique_ptr<Impl> impl_;
    Vector3 gravity_ = kDefaultGravity;
    bool queriesHitTriggers_ = true;
    std::uint32_t layerMatrix_[kLayerCount];
    bool filtersDirty_ = false;
    bool ownersDirty_ = false;
    double simulatedTime_ = 0.0;
    QueryCounts queryCounts_;
};

}  // namespace engine
