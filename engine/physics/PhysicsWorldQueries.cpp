/*
 * Answers raycasts, box overlaps and box casts against the tree of collider boxes, singly or as a
 * batch of rays. A query checks its input, adds to the query counts, lets SyncQueries bring the
 * cached boxes and tree leaves up to date, and then walks the tree with a collector. The tree only
 * narrows the candidates by their enlarged bounds; the collector filters them by layer and trigger
 * flag and runs the exact test on the cached box. Both the order and the shared traversal stack
 * matter: casting before the sync would test old boxes, and two walks cannot use the stack at
 * once.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/RaycastCommand.h"

namespace engine {

using physics_detail::ColliderRecord;
using physics_detail::Fail;
using physics_detail::IsFinite;
using physics_detail::kLeafMargin;
using physics_detail::RequireFinite;
using physics_detail::ToBullet;
using physics_detail::VolumeOf;
using physics_detail::Watch;

namespace {

// Zero extents pass, so a flat or point-sized box is a valid query. The finite check goes first
// because NaN compares false with zero and would slip through the sign test.
void RequireExtents(const Vector3& halfExtents, const char* query) {
    RequireFinite(halfExtents, query, "halfExtents");
    if (halfExtents.x < 0.0f || halfExtents.y < 0.0f || halfExtents.z < 0.0f) {
        Fail(query, "halfExtents must not be negative");
    }
}

void RequireOrientation(const Quaternion& q, const char* query) {
    if (!std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z) || !std::isfinite(q.w)) {
        Fail(query, "orientation is not finite");
    }
}

// Infinity is accepted and means an unbounded cast. NaN needs its own test, since NaN < 0 is
// false.
void RequireDistance(float maxDistance, const char* query) {
    if (std::isnan(maxDistance)) {
        Fail(query, "maxDistance is NaN");
    }
    if (maxDistance < 0.0f) {
        Fail(query, "maxDistance is negative");
    }
}

// Single and batched rays normalise the same way, so they agree to the last bit.
Vector3 Unit(const Vector3& direction) {
    return direction / glm::length(direction);
}

// The lower bound keeps Unit from dividing by zero or by a length so small that the result is
// mostly rounding error.
bool IsUsableDirection(const Vector3& direction) {
    return glm::length(direction) > 1e-12f;
}

Vector3 RequireDirection(const Vector3& direction, const char* query) {
    RequireFinite(direction, query, "direction");
    if (!IsUsableDirection(direction)) {
        Fail(query, "direction is zero");
    }
    return Unit(direction);
}

// Bit n of the mask admits layer n: with mask 0b101, layers 0 and 2 pass and layer 1 does not.
// Both properties are read from the live collider rather than its record, so changing them needs
// no tree update.
bool Accepts(const BoxCollider& collider, std::uint32_t layerMask, bool hitTriggers) {
    const int layer = collider.GetGameObject().Layer();
    return ((layerMask >> layer) & 1u) != 0 && (hitTriggers || !collider.IsTrigger());
}

}  // namespace

// --- Queries ---------------------------------------------------------------------------------

void PhysicsWorld::SyncQueries() {
    Impl& s = *impl_;
    const std::size_t count = s.watches.size();
    Watch* watches = s.watches.data();
    bool moved = false;
    // Most colliders have not moved since the last query. A branch-free pass over a chunk of
    // versions tells that fastest; only a chunk where something changed is looked at closely.
    constexpr std::size_t kChunk = 16;
    for (std::size_t begin = 0; begin < count; begin += kChunk) {
        // The last chunk may be short: 20 colliders give the ranges 0..16 and 16..20.
        const std::size_t end = std::min(count, begin + kChunk);
        std::uint64_t changed = 0;
        for (std::size_t i = begin; i < end; ++i) {
            // XOR is zero only for equal versions, and OR keeps any difference found, so one test
            // after the loop covers the chunk. Versions 7 and 7 add 0, while 8 and 7 add 15.
            changed |= watches[i].transform->WorldVersion() ^ watches[i].version;
        }
        if (changed == 0) {
            continue;
        }
        for (std::size_t i = begin; i < end; ++i) {
            const std::uint64_t version = watches[i].transform->WorldVersion();
            if (version == watches[i].version) {
                continue;
            }
            watches[i].version = version;
            ColliderRecord& r = s.colliders[i];
            // The exact box is refreshed even when the leaf can stay as it is, because the
            // collectors test this box and not the leaf's volume.
            r.box = r.collider->WorldBox();
            btDbvtVolume volume = VolumeOf(r.box);
            // Bullet leaves the tree alone while the new volume still fits in the leaf's enlarged
            // one. Otherwise it grows the volume by the margin and reinserts the leaf, which is
            // why the tight volume is passed here.
            s.tree.update(r.leaf, volume, kLeafMargin);
            moved = true;
        }
    }
    if (moved) {
        // One incremental pass per sync spreads the cost of keeping the tree balanced over many
        // queries, instead of rebuilding it at once.
        s.tree.optimizeIncremental(1);
    }
}

// UseGlobal defers to the world's setting; a value that is neither Collide nor UseGlobal leaves
// triggers out.
bool PhysicsWorld::HitsTriggers(QueryTriggerInteraction triggers) const {
    return triggers == QueryTriggerInteraction::Collide ||
           (triggers == QueryTriggerInteraction::UseGlobal && queriesHitTriggers_);
}

namespace {

// Keeps the closest accepted hit while Bullet walks the tree. The hit passed in must start with a
// null collider, which stands for "nothing found yet"; the point is left for CastRay to fill in.
struct NearestRay final : btDbvt::ICollide {
    NearestRay(const std::vector<ColliderRecord>& records, const Vector3& origin,
               const Vector3& direction, float maxDistance, std::uint32_t layerMask,
               bool hitTriggers, RaycastHit& hit)
        : records(records),
          origin(origin),
          direction(direction),
          maxDistance(maxDistance),
          layerMask(layerMask),
          hitTriggers(hitTriggers),
          hit(hit) {}

    void Process(const btDbvtNode* leaf) override {
        // The integer stored in a leaf is the index of its collider's record, so the two must be
        // kept in step whenever records move.
        const ColliderRecord& r = records[static_cast<std::size_t>(leaf->dataAsInt)];
        if (!Accepts(*r.collider, layerMask, hitTriggers)) {
            return;
        }
        float distance = 0.0f;
        Vector3 normal(0.0f);
        if (r.box.Raycast(origin, direction, maxDistance, distance, normal) &&
            (hit.collider == nullptr || distance < hit.distance)) {
            hit.collider = r.collider;
            hit.distance = distance;
            hit.normal = normal;
        }
    }

    const std::vector<ColliderRecord>& records;
    Vector3 origin;
    Vector3 direction;
    float maxDistance;
    std::uint32_t layerMask;
    bool hitTriggers;
    RaycastHit& hit;
};

// Writes overlapping colliders into the caller's buffer in tree order. It holds the query box by
// reference, so that box must outlive the walk.
struct OverlapCollector final : btDbvt::ICollide {
    OverlapCollector(const std::vector<ColliderRecord>& records, const OrientedBox& query,
                     std::uint32_t layerMask, bool hitTriggers, std::span<BoxCollider*> results)
        : records(records),
          query(query),
          layerMask(layerMask),
          hitTriggers(hitTriggers),
          results(results) {}

    void Process(const btDbvtNode* leaf) override {
        // Once the buffer is full the remaining leaves are skipped, so which colliders are
        // reported then depends on tree order.
        if (count == results.size()) {
            return;
        }
        const ColliderRecord& r = records[static_cast<std::size_t>(leaf->dataAsInt)];
        if (Accepts(*r.collider, layerMask, hitTriggers) &&
            query.Overlaps(r.box, Physics::kTouchTolerance)) {
            results[count++] = r.collider;
        }
    }

    const std::vector<ColliderRecord>& records;
    const OrientedBox& query;
    std::uint32_t layerMask;
    bool hitTriggers;
    std::span<BoxCollider*> results;
    std::size_t count = 0;
};

// Collects box cast hits in no particular order. The buffer must not be empty, because the
// replacement step reads its first element; BoxCast checks this beforehand.
struct SweepCollector final : btDbvt::ICollide {
    SweepCollector(const std::vector<ColliderRecord>& records, const OrientedBox& query,
                   const Vector3& direction, float maxDistance, std::uint32_t layerMask,
                   bool hitTriggers, std::span<RaycastHit> results)
        : records(records),
          query(query),
          direction(direction),
          maxDistance(maxDistance),
          layerMask(layerMask),
          hitTriggers(hitTriggers),
          results(results) {}

    void Process(const btDbvtNode* leaf) override {
        const ColliderRecord& r = records[static_cast<std::size_t>(leaf->dataAsInt)];
        if (!Accepts(*r.collider, layerMask, hitTriggers)) {
            return;
        }
        const BoxSweepResult sweep =
            query.Sweep(direction, maxDistance, r.box, Physics::kTouchTolerance);
        if (sweep.outcome == SweepOutcome::Miss) {
            return;
        }
        RaycastHit hit;
        hit.collider = r.collider;
        hit.distance = sweep.distance;
        hit.normal = sweep.normal;
        // Only a Hit outcome supplies a contact point; any other outcome that is not a Miss
        // reports the origin.
        hit.point = sweep.outcome == SweepOutcome::Hit ? sweep.point : Vector3(0.0f);
        if (count < results.size()) {
            results[count++] = hit;
            return;
        }
        // Full: keep the nearest hits, the ones a caller looking ahead needs.
        std::size_t farthest = 0;
        // With a full buffer at distances 2, 9 and 5, a new hit at 4 replaces the 9, while one at
        // 9 or more is dropped.
        for (std::size_t i = 1; i < count; ++i) {
            if (results[i].distance > results[farthest].distance) {
                farthest = i;
            }
        }
        if (hit.distance < results[farthest].distance) {
            results[farthest] = hit;
        }
    }

    const std::vector<ColliderRecord>& records;
    const OrientedBox& query;
    Vector3 direction;
    float maxDistance;
    std::uint32_t layerMask;
    bool hitTriggers;
    std::span<RaycastHit> results;
    std::size_t count = 0;
};

}  // namespace

// Expects a unit direction and a tree already synced; callers do both, which lets a batch sync
// once for all its rays.
bool PhysicsWorld::CastRay(const Vector3& origin, const Vector3& direction, float maxDistance,
                           std::uint32_t layerMask, bool hitTriggers, RaycastHit& hit) {
    Impl& s = *impl_;
    // Clears what the caller left in the hit, so a miss returns a default one and NearestRay
    // starts with a null collider.
    hit = RaycastHit{};
    if (s.tree.m_root == nullptr) {
        return false;
    }
    const btVector3 from = ToBullet(origin);
    btVector3 inverse;
    for (int i = 0; i < 3; ++i) {
        // A large finite number stands in for 1/0: an infinite inverse times a zero offset would
        // be NaN in Bullet's slab test.
        inverse[i] = direction[i] == 0.0f ? btScalar(BT_LARGE_FLOAT) : 1.0f / direction[i];
    }
    // A 1 marks an axis the ray travels down, where it enters a volume through the maximum side
    // instead of the minimum.
    unsigned int signs[3] = {inverse[0] < 0.0f, inverse[1] < 0.0f, inverse[2] < 0.0f};
    const btVector3 zero(0.0f, 0.0f, 0.0f);
    NearestRay policy(s.colliders, origin, direction, maxDistance, layerMask, hitTriggers, hit);
    // The length limit is maxDistance, which equals a world distance because the direction is unit
    // length; Bullet does not use the second point. Zero extents make this a plain ray rather than
    // a swept box.
    s.tree.rayTestInternal(s.tree.m_root, from, from, inverse, signs, maxDistance, zero, zero,
                           s.stack, policy);
    if (hit.collider == nullptr) {
        return false;
    }
    hit.point = origin + direction * hit.distance;
    return true;
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                           float maxDistance, std::uint32_t layerMask,
                           QueryTriggerInteraction triggers) {
    constexpr const char* kQuery = "Physics::Raycast";
    RequireFinite(origin, kQuery, "origin");
    const Vector3 unit = RequireDirection(direction, kQuery);
    RequireDistance(maxDistance, kQuery);
    // Counted only after the checks, which throw on bad input.
    ++queryCounts_.rays;
    SyncQueries();
    return CastRay(origin, unit, maxDistance, layerMask, HitsTriggers(triggers), hit);
}

int PhysicsWorld::OverlapBox(const Vector3& center, const Vector3& halfExtents,
                             std::span<BoxCollider*> results, const Quaternion& orientation,
                             std::uint32_t layerMask, QueryTriggerInteraction triggers) {
    constexpr const char* kQuery = "Physics::OverlapBoxNonAlloc";
    if (results.empty()) {
        Fail(kQuery, "results buffer is empty");
    }
    RequireFinite(center, kQuery, "center");
    RequireExtents(halfExtents, kQuery);
    RequireOrientation(orientation, kQuery);
    ++queryCounts_.overlaps;
    SyncQueries();
    Impl& s = *impl_;
    const OrientedBox query = OrientedBox::FromPose(center, orientation, halfExtents);
    // Widened by the touch tolerance so that boxes that only just touch still reach the exact
    // test, which uses the same tolerance.
    const btDbvtVolume volume = btDbvtVolume::FromCE(
        ToBullet(center), ToBullet(query.AabbExtents() + Vector3(Physics::kTouchTolerance)));
    OverlapCollector policy(s.colliders, query, layerMask, HitsTriggers(triggers), results);
    // With no colliders the root is null and Bullet visits nothing, so the count stays 0.
    s.tree.collideTVNoStackAlloc(s.tree.m_root, volume, s.stack, policy);
    return static_cast<int>(policy.count);
}

int PhysicsWorld::BoxCast(const Vector3& center, const Vector3& halfExtents,
                          const Vector3& direction, std::span<RaycastHit> results,
                          const Quaternion& orientation, float maxDistance, std::uint32_t layerMask,
                          QueryTriggerInteraction triggers) {
    constexpr const char* kQuery = "Physics::BoxCastNonAlloc";
    if (results.empty()) {
        Fail(kQuery, "results buffer is empty");
    }
    RequireFinite(center, kQuery, "center");
    RequireExtents(halfExtents, kQuery);
    const Vector3 unit = RequireDirection(direction, kQuery);
    RequireOrientation(orientation, kQuery);
    RequireDistance(maxDistance, kQuery);
    ++queryCounts_.boxCasts;
    SyncQueries();
    Impl& s = *impl_;
    const OrientedBox query = OrientedBox::FromPose(center, orientation, halfExtents);
    // Swept bounds: the box at the start and at the end; an infinite cast reaches infinity
    // only along the axes it actually moves on.
    const Vector3 reach = query.AabbExtents() + Vector3(Physics::kTouchTolerance);
    Vector3 low = center - reach;
    Vector3 high = center + reach;
    for (int i = 0; i < 3; ++i) {
        // Skipping still axes also avoids 0 * infinity, which is NaN and would spoil the bounds.
        // For a centre at 0, a reach of 1, direction (0, 0, -1) and distance 5, only low.z
        // changes, from -1 to -6.
        if (unit[i] != 0.0f) {
            const float travel = unit[i] * maxDistance;
            (travel < 0.0f ? low : high)[i] += travel;
        }
    }
    const btDbvtVolume volume = btDbvtVolume::FromMM(ToBullet(low), ToBullet(high));
    SweepCollector policy(s.colliders, query, unit, maxDistance, layerMask, HitsTriggers(triggers),
                          results);
    s.tree.collideTVNoStackAlloc(s.tree.m_root, volume, s.stack, policy);
    return static_cast<int>(policy.count);
}

// Checks the whole batch before casting anything, so a bad command throws with the results and the
// counts untouched.
void PhysicsWorld::RaycastBatch(std::span<const RaycastCommand> commands,
                                std::span<RaycastHit> results) {
    constexpr const char* kQuery = "RaycastCommand::ScheduleBatch";
    if (results.size() < commands.size()) {
        Fail(kQuery, "results buffer holds " + std::to_string(results.size()) + " hits for " +
                         std::to_string(commands.size()) + " commands");
    }
    // Messages are only built on failure, so a good batch allocates nothing.
    const auto fail = [&](std::size_t index, const std::string& problem) {
        Fail(kQuery, "command " + std::to_string(index) + ": " + problem);
    };
    for (std::size_t i = 0; i < commands.size(); ++i) {
        const RaycastCommand& command = commands[i];
        if (!IsFinite(command.from)) {
            fail(i, "from is not finite");
        }
        if (!IsFinite(command.direction) || !IsUsableDirection(command.direction)) {
            fail(i, "direction is zero or not finite");
        }
        // Written as a negated comparison so that NaN fails as well; infinity passes.
        if (!(command.distance >= 0.0f)) {
            fail(i, "distance is negative or NaN");
        }
        if (command.maxHits != 1) {
            fail(i, "maxHits is " + std::to_string(command.maxHits) +
                        "; only the nearest hit (maxHits = 1) is supported");
        }
    }
    queryCounts_.rays += static_cast<long long>(commands.size());
    SyncQueries();
    const bool hitTriggers = queriesHitTriggers_;
    for (std::size_t i = 0; i < commands.size(); ++i) {
        const RaycastCommand& command = commands[i];
        // Result i belongs to command i, and a miss leaves it with a null collider. Entries past
        // the last command are not written.
        CastRay(command.from, Unit(command.direction), command.distance, command.layerMask,
                hitTriggers, results[i]);
    }
}

}  // namespace engine
