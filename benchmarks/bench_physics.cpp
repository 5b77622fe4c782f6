// Scene queries through the engine's physics layer against the same work done on raw Bullet, in
// a road of 200 boxes (5 lanes x 40 rows along +Z). Each benchmark runs 100,000 queries per
// iteration and reports the time per query and the heap allocations per query (global
// operator new and Bullet's own allocator both count). A warm adapter query that allocates is
// an error.
#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>

#include <chrono>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "benchmarks/AllocationCounter.h"
#include "engine/math/Quat.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/OrientedBox.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

// --- Allocation counting ---------------------------------------------------------------------

namespace {
// Bullet's own allocator counts too, so an allocation inside Bullet cannot hide.
void* BulletAllocate(std::size_t size) {
    // This counts but does not call Trace(), so an allocation made by Bullet shows up in the
    // figures without a recorded call stack. Going to malloc directly, not through operator new,
    // also keeps it from being counted twice.
    ++bench::allocationCount;
    return std::malloc(size);
}
// Has to stay the counterpart of BulletAllocate: the memory comes from malloc, so it goes back
// through free. Frees are not counted.
void BulletFree(void* p) {
    std::free(p);
}
}  // namespace

namespace {

using engine::BoxCollider;
using engine::OrientedBox;
using engine::Physics;
using engine::Quaternion;
using engine::RaycastHit;
using engine::Vector3;

// With 1024 inputs, 100,000 queries make 97 full rounds plus the first 672 inputs once more.
constexpr int kQueriesPerIteration = 100000;
constexpr int kLanes = 5;
constexpr int kRows = 40;
constexpr float kLaneWidth = 3.5f;
constexpr float kRowSpacing = 10.0f;
constexpr std::size_t kInputCount = 1024;  // distinct query inputs, cycled

btVector3 ToBullet(const Vector3& v) {
    return btVector3(v.x, v.y, v.z);
}
// Both sides are built in x, y, z, w order; swapping w to the front would silently give other
// rotations.
btQuaternion ToBullet(const Quaternion& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}

// size holds full edge lengths. The collider takes it as it is, while the Bullet and core scenes
// halve it to get half extents.
struct RoadBox {
    Vector3 center;
    Quaternion rotation;
    Vector3 size;
    int layer;
};

// Builds the one road that all three scene types share, row by row and without randomness, so box
// i is the same box in each of them.
std::vector<RoadBox> MakeRoad() {
    std::vector<RoadBox> boxes;
    // Only AdapterScene passes the layer on; the Bullet and core scenes leave it out.
    const int layers[] = {8, 13, 14, 10};
    for (int row = 0; row < kRows; ++row) {
        for (int lane = 0; lane < kLanes; ++lane) {
            const int i = row * kLanes + lane;
            // Each third box is turned by 15 degrees (67 of the 200), so the queries meet boxes
            // that are not axis-aligned too.
            const float yaw = i % 3 == 0 ? 15.0f : 0.0f;
            // Lanes are centred on x = 0: lane 0 lies at (0 - 2) * 3.5 = -7 and lane 4 at 7. Odd
            // lanes sit 3 further along z, so row 1, lane 1 is at x = -3.5, z = 13. A centre
            // height of 0.75 puts the 1.5 high boxes on y = 0.
            boxes.push_back(RoadBox{Vector3((static_cast<float>(lane) - 2.0f) * kLaneWidth, 0.75f,
                                            static_cast<float>(row) * kRowSpacing +
                                                static_cast<float>(lane % 2) * 3.0f),
                                    engine::Quat::AngleAxis(yaw, Vector3(0, 1, 0)),
                                    Vector3(2.0f, 1.5f, 4.0f), layers[i % 4]});
        }
    }
    return boxes;
}

// Query inputs: car-sized probes at random places on the road, facing random ways.
struct QueryInput {
    Vector3 origin;
    // Unit vector, level with the road: the forward axis turned by rotation, so ray and box probes
    // of one input face the same way.
    Vector3 direction;
    Quaternion rotation;
};

std::vector<QueryInput> MakeInputs() {
    // The fixed seed repeats the same probes from run to run of one build, which keeps timings
    // comparable.
    std::mt19937 rng(1234);
    // From -8.75 to 8.75, the outer edges of the five lanes; z below spans 0 to 400, the 40 rows.
    std::uniform_real_distribution<float> x(-2.5f * kLaneWidth, 2.5f * kLaneWidth);
    std::uniform_real_distribution<float> z(0.0f, kRows * kRowSpacing);
    std::uniform_real_distribution<float> yaw(0.0f, 360.0f);
    std::vector<QueryInput> inputs;
    for (std::size_t i = 0; i < kInputCount; ++i) {
        const Quaternion rotation = engine::Quat::AngleAxis(yaw(rng), Vector3(0, 1, 0));
        inputs.push_back(
            QueryInput{Vector3(x(rng), 0.75f, z(rng)), rotation * Vector3(0, 0, 1), rotation});
    }
    return inputs;
}

constexpr float kRayLength = 20.0f;
// Half extents of a 2 x 1.5 x 4 box, the same size as the road boxes.
const Vector3 kCarHalfExtents(1.0f, 0.75f, 2.0f);
// Half extents of a slab as wide as one lane: 3.5 wide, 4 high and 0.2 deep.
const Vector3 kLaneHalfExtents(kLaneWidth * 0.5f, 2.0f, 0.1f);
constexpr float kCastLength = 50.0f;

// The scene the adapter sees: GameObjects with BoxColliders.
struct AdapterScene {
    // World and PhysicsWorld are process-wide, so both are emptied first; otherwise the boxes of
    // an earlier benchmark would still be there and each query would search more than 200.
    AdapterScene() {
        engine::World::Instance().Reset();
        engine::PhysicsWorld::Instance().Reset();
        for (const RoadBox& box : MakeRoad()) {
            engine::GameObject* object = engine::GameObject::Create("Box");
            object->SetLayer(box.layer);
            object->GetTransform().SetPositionAndRotation(box.center, box.rotation);
            object->AddComponent<BoxCollider>()->SetSize(box.size);
        }
    }
};

// The same boxes in a plain Bullet collision world.
struct BulletScene {
    BulletScene()
        : dispatcher(&configuration),
          world(&dispatcher, &broadphase, &configuration),
          probeBox(ToBullet(kCarHalfExtents)),
          laneBox(ToBullet(kLaneHalfExtents)) {
        for (const RoadBox& box : MakeRoad()) {
            // btBoxShape takes half extents, so 2 x 1.5 x 4 becomes 1 x 0.75 x 2. Each box has its
            // own shape, as the adapter has one collider per object.
            shapes.push_back(std::make_unique<btBoxShape>(ToBullet(box.size * 0.5f)));
            objects.push_back(std::make_unique<btCollisionObject>());
            objects.back()->setCollisionShape(shapes.back().get());
            objects.back()->setWorldTransform(
                btTransform(ToBullet(box.rotation), ToBullet(box.center)));
            // Comes after the shape and the transform are set, because Bullet works out the
            // object's broadphase bounds from them when it is added.
            world.addCollisionObject(objects.back().get());
        }
        // The probe is never added to the world: contactTest takes it as a separate object, so it
        // is not among the boxes that queries search.
        probe.setCollisionShape(&probeBox);
    }

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btCollisionWorld world;
    std::vector<std::unique_ptr<btBoxShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    btBoxShape probeBox;
    btBoxShape laneBox;
    btCollisionObject probe;
};

// The adapter's query core without the adapter: a Bullet AABB tree of the boxes and the box
// maths, no scene sync, no input checks, no layer or trigger filtering.
struct CoreScene {
    CoreScene() {
        for (const RoadBox& box : MakeRoad()) {
            boxes.push_back(OrientedBox::FromPose(box.center, box.rotation, box.size * 0.5f));
            const OrientedBox& b = boxes.back();
            // The leaf bounds are the box's axis-aligned bounds grown by 0.1 on each side. They
            // only choose candidates; the exact box test in the Process methods decides, so the
            // margin can add work but no false hits.
            btDbvtNode* leaf = tree.insert(
                btDbvtVolume::FromCE(ToBullet(b.center), ToBullet(b.AabbExtents() + Vector3(0.1f))),
                nullptr);
            // Stores an index rather than a pointer, since boxes may move its elements while it
            // grows. The index shares its storage with the data pointer, so it is written after
            // insert() has set that to null.
            leaf->dataAsInt = static_cast<int>(boxes.size() - 1);
        }
        // Room for the tree walk is reserved once and the stack is passed to each query, so the
        // walks need not allocate. Queries on one scene must therefore run one at a time.
        stack.reserve(btDbvt::DOUBLE_STACKSIZE);
    }

    btDbvt tree;
    std::vector<OrientedBox> boxes;
    btNodeStack stack;
};

// Runs the inner loop of 100,000 queries per iteration, counts allocations in it and reports
// the figures. query(i) performs query number i and returns something to keep.
template <typename Query>
void RunQueries(benchmark::State& state, bool mustNotAllocate, Query&& query) {
    // Warm up: scratch buffers, pools and caches reach their working size.
    for (int i = 0; i < 2048; ++i) {
        // 2048 queries go through all 1024 inputs twice. Nothing else uses these results, so
        // DoNotOptimize keeps the compiler from dropping the calls.
        benchmark::DoNotOptimize(query(i));
    }
    std::size_t allocations = 0;
    std::size_t hits = 0;
    double seconds = 0.0;
    for (auto _ : state) {
        // The counter is read right around the query loop, so allocations of the benchmark library
        // outside it are left out.
        const std::size_t before = bench::allocationCount;
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kQueriesPerIteration; ++i) {
            // Summing the results also keeps the queries from being optimized away.
            hits += static_cast<std::size_t>(query(i));
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        allocations += bench::allocationCount - before;
    }
    const double queries = static_cast<double>(state.iterations()) * kQueriesPerIteration;
    // For example, 0.05 s for one iteration is 0.05 * 1e6 / 100,000 = 0.5 microseconds per query.
    state.counters["us_per_query"] = seconds * 1e6 / queries;
    state.counters["allocs_per_query"] = static_cast<double>(allocations) / queries;
    // For rays this is the share that hit, from 0 to 1; for the collecting queries it is the mean
    // number of boxes found, at most 10. Comparing it between variants shows how far they do the
    // same work.
    state.counters["results_per_query"] = static_cast<double>(hits) / queries;
    // Checked after the counters are filled in. Callers pass false for raw Bullet, whose
    // allocations are reported but allowed.
    if (mustNotAllocate && allocations != 0) {
        state.SkipWithError(
            ("warm adapter query allocated " + std::to_string(allocations) + " times").c_str());
    }
}

const std::vector<QueryInput>& Inputs() {
    // Built on the first call, which happens in the warm-up of RunQueries, so its allocations and
    // time stay out of the measurement.
    static const std::vector<QueryInput> inputs = MakeInputs();
    return inputs;
}

const QueryInput& InputAt(int i) {
    // Wraps around, so query 1024 uses input 0 again. i must not be negative.
    return Inputs()[static_cast<std::size_t>(i) % kInputCount];
}

// --- Rays ------------------------------------------------------------------------------------

void BM_Adapter_Raycast(benchmark::State& state) {
    AdapterScene scene;
    RunQueries(state, true, [](int i) {
        const QueryInput& in = InputAt(i);
        RaycastHit hit;
        return Physics::Raycast(in.origin, in.direction, hit, kRayLength) ? 1 : 0;
    });
}

void BM_Bullet_RayTest(benchmark::State& state) {
    BulletScene scene;
    RunQueries(state, false, [&](int i) {
        const QueryInput& in = InputAt(i);
        const btVector3 from = ToBullet(in.origin);
        // Bullet wants an end point instead of a direction and a length: the origin plus 20 units
        // along the unit direction.
        const btVector3 to = ToBullet(in.origin + in.direction * kRayLength);
        btCollisionWorld::ClosestRayResultCallback callback(from, to);
        scene.world.rayTest(from, to, callback);
        return callback.hasHit() ? 1 : 0;
    });
}

// Finds the closest hit among the leaves the tree reports. The fields have no defaults, so the
// caller sets all five before each walk.
struct CoreRay final : btDbvt::ICollide {
    const std::vector<OrientedBox>* boxes;
    Vector3 origin;
    Vector3 direction;
    float best;
    bool hit;
    void Process(const btDbvtNode* leaf) override {
        float distance = 0.0f;
        Vector3 normal;
        // best serves as the length limit and shrinks with each hit: after a hit at 12, a box at 7
        // replaces it, and one at 9 is then out of reach. The tree itself keeps searching the full
        // ray length.
        if ((*boxes)[static_cast<std::size_t>(leaf->dataAsInt)].Raycast(origin, direction, best,
                                                                        distance, normal)) {
            best = distance;
            hit = true;
        }
    }
};

void BM_Core_Raycast(benchmark::State& state) {
    CoreScene scene;
    RunQueries(state, true, [&](int i) {
        const QueryInput& in = InputAt(i);
        btVector3 inverse;
        for (int k = 0; k < 3; ++k) {
            // A level ray has y = 0, and dividing by it would give infinity; a very large number
            // stands in. Otherwise it is the plain reciprocal, 0.5 giving 2.
            inverse[k] =
                in.direction[k] == 0.0f ? btScalar(BT_LARGE_FLOAT) : 1.0f / in.direction[k];
        }
        // 1 where the ray runs toward the negative side of an axis; the tree uses it to pick which
        // face of a node's bounds the ray enters first.
        unsigned int signs[3] = {inverse[0] < 0.0f, inverse[1] < 0.0f, inverse[2] < 0.0f};
        CoreRay policy;
        policy.boxes = &scene.boxes;
        policy.origin = in.origin;
        policy.direction = in.direction;
        policy.best = kRayLength;
        policy.hit = false;
        const btVector3 from = ToBullet(in.origin);
        const btVector3 zero(0.0f, 0.0f, 0.0f);
        // The direction reaches the tree through inverse and signs, so the start point can fill
        // the end point argument too. As the direction has unit length, kRayLength is a distance,
        // and the zero vectors give the ray no thickness.
        scene.tree.rayTestInternal(scene.tree.m_root, from, from, inverse, signs, kRayLength, zero,
                                   zero, scene.stack, policy);
        return policy.hit ? 1 : 0;
    });
}

// --- Oriented box overlap --------------------------------------------------------------------

void BM_Adapter_OverlapBox(benchmark::State& state) {
    AdapterScene scene;
    // Room for ten, the same cap as in the Bullet and core variants, so that their counts can be
    // compared.
    BoxCollider* results[10];
    RunQueries(state, true, [&](int i) {
        const QueryInput& in = InputAt(i);
        return Physics::OverlapBoxNonAlloc(in.origin, kCarHalfExtents, results, in.rotation);
    });
}

struct CollectObjects final : btCollisionWorld::ContactResultCallback {
    // Only the first count entries are set; the rest are uninitialized.
    const btCollisionObject* found[10];
    int count = 0;
    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        const btCollisionObject* other = b->getCollisionObject();
        (void)a;
        // Bullet reports contact points, not objects, and two boxes can touch at several points.
        // This search, over ten entries at most, counts each box once.
        for (int i = 0; i < count; ++i) {
            if (found[i] == other) {
                return 0;
            }
        }
        // Once ten boxes are held, further ones are dropped.
        if (count < 10) {
            found[count++] = other;
        }
        return 0;
    }
};

void BM_Bullet_ContactTest(benchmark::State& state) {
    BulletScene scene;
    RunQueries(state, false, [&](int i) {
        const QueryInput& in = InputAt(i);
        scene.probe.setWorldTransform(btTransform(ToBullet(in.rotation), ToBullet(in.origin)));
        // A fresh callback per query starts the count at 0 again.
        CollectObjects callback;
        scene.world.contactTest(&scene.probe, callback);
        return callback.count;
    });
}

struct CoreOverlap final : btDbvt::ICollide {
    const std::vector<OrientedBox>* boxes;
    OrientedBox query;
    int count;
    void Process(const btDbvtNode* leaf) override {
        // The count is tested first, so after ten hits the remaining candidates skip the costlier
        // box test, though the tree walk goes on.
        if (count < 10 && query.Overlaps((*boxes)[static_cast<std::size_t>(leaf->dataAsInt)],
                                         Physics::kTouchTolerance)) {
            ++count;
        }
    }
};

void BM_Core_OverlapBox(benchmark::State& state) {
    CoreScene scene;
    RunQueries(state, true, [&](int i) {
        const QueryInput& in = InputAt(i);
        CoreOverlap policy;
        policy.boxes = &scene.boxes;
        policy.query = OrientedBox::FromPose(in.origin, in.rotation, kCarHalfExtents);
        policy.count = 0;
        // The tree needs axis-aligned bounds of the turned car: at 45 degrees, half extents of 1
        // and 2 become about 2.12 in both x and z. The small margin keeps boxes that just touch
        // among the candidates.
        const btDbvtVolume volume = btDbvtVolume::FromCE(
            ToBullet(in.origin), ToBullet(policy.query.AabbExtents() + Vector3(1e-3f)));
        scene.tree.collideTVNoStackAlloc(scene.tree.m_root, volume, scene.stack, policy);
        return policy.count;
    });
}

// --- Box cast (every collider along the sweep) -----------------------------------------------

void BM_Adapter_BoxCast(benchmark::State& state) {
    AdapterScene scene;
    RaycastHit results[10];
    RunQueries(state, true, [&](int i) {
        const QueryInput& in = InputAt(i);
        // The lane scan: a thin lane-wide box swept straight ahead.
        return Physics::BoxCastNonAlloc(in.origin, kLaneHalfExtents, Vector3(0, 0, 1), results,
                                        engine::Quat::Identity(), kCastLength);
    });
}

struct CoreSweep final : btDbvt::ICollide {
    const std::vector<OrientedBox>* boxes;
    OrientedBox query;
    Vector3 direction;
    int count;
    void Process(const btDbvtNode* leaf) override {
        // The sweep runs for each candidate, even after ten are counted. Any outcome but a miss
        // counts, and unlike the ray query no closest one is kept.
        const engine::BoxSweepResult sweep =
            query.Sweep(direction, kCastLength, (*boxes)[static_cast<std::size_t>(leaf->dataAsInt)],
                        Physics::kTouchTolerance);
        if (sweep.outcome != engine::SweepOutcome::Miss && count < 10) {
            ++count;
        }
    }
};

void BM_Core_BoxSweep(benchmark::State& state) {
    CoreScene scene;
    RunQueries(state, true, [&](int i) {
        const QueryInput& in = InputAt(i);
        CoreSweep policy;
        policy.boxes = &scene.boxes;
        // The input's rotation is left out: like the adapter's lane scan, the slab always faces
        // along +Z.
        policy.query = OrientedBox::FromPose(in.origin, engine::Quat::Identity(), kLaneHalfExtents);
        policy.direction = Vector3(0, 0, 1);
        policy.count = 0;
        const Vector3 reach = policy.query.AabbExtents() + Vector3(1e-3f);
        // Covers the whole path of the slab: from z = 100 it spans about 99.9 to 150.1. Only the
        // upper corner is extended, which is right only for a sweep along +Z; another direction
        // needs other corners.
        const btDbvtVolume volume = btDbvtVolume::FromMM(
            ToBullet(in.origin - reach), ToBullet(in.origin + reach + Vector3(0, 0, kCastLength)));
        scene.tree.collideTVNoStackAlloc(scene.tree.m_root, volume, scene.stack, policy);
        return policy.count;
    });
}

// Bullet's own sweep stops at the closest collider: a reference for the cost of one sweep,
// not the same answer.
void BM_Bullet_ConvexSweepTestClosestOnly(benchmark::State& state) {
    BulletScene scene;
    RunQueries(state, false, [&](int i) {
        const QueryInput& in = InputAt(i);
        const btTransform from(btQuaternion::getIdentity(), ToBullet(in.origin));
        const btTransform to(btQuaternion::getIdentity(),
                             ToBullet(in.origin + Vector3(0, 0, kCastLength)));
        btCollisionWorld::ClosestConvexResultCallback callback(from.getOrigin(), to.getOrigin());
        scene.world.convexSweepTest(&scene.laneBox, from, to, callback);
        // At most 1 per query, so results_per_query cannot be compared with the box casts that
        // count up to ten.
        return callback.hasHit() ? 1 : 0;
    });
}

// --- Fixed costs of the adapter ---------------------------------------------------------------

// An overlap far off the road: no candidates, so this is the adapter's fixed cost per query
// (input checks and the version scan over all 200 colliders).
void BM_Adapter_OverlapBox_NothingNear(benchmark::State& state) {
    AdapterScene scene;
    BoxCollider* results[10];
    RunQueries(state, true, [&](int) {
        // The road's boxes stay within 9 units of x = 0, so at x = 1000 the result is 0 for each
        // query and the query number is not needed.
        return Physics::OverlapBoxNonAlloc(Vector3(1000, 0, 0), kCarHalfExtents, results);
    });
}

// --- A frame's worth of probing while things move --------------------------------------------

// One box moves before every query, the worst case for the sync: every query refreshes it.
void BM_Adapter_Raycast_OneBoxMovedPerQuery(benchmark::State& state) {
    AdapterScene scene;
    engine::Transform& mover = engine::World::Instance().Objects().front()->GetTransform();
    RunQueries(state, true, [&](int i) {
        // Steps through 64 places from z = 0 to 3.15 and starts over, so two queries in a row
        // never see the same position, while the box stays near its place and the road keeps its
        // layout.
        mover.SetPosition(Vector3(0.0f, 0.75f, static_cast<float>(i % 64) * 0.05f));
        const QueryInput& in = InputAt(i);
        RaycastHit hit;
        return Physics::Raycast(in.origin, in.direction, hit, kRayLength) ? 1 : 0;
    });
}

}  // namespace

// Times are shown per iteration, that is per 100,000 queries: 1 ms means 0.01 microseconds per
// query. Adapter, core and Bullet versions of a query are registered in a row so that the report
// lists them together.
BENCHMARK(BM_Adapter_Raycast)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Core_Raycast)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bullet_RayTest)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Adapter_OverlapBox)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Core_OverlapBox)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bullet_ContactTest)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Adapter_BoxCast)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Core_BoxSweep)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bullet_ConvexSweepTestClosestOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Adapter_OverlapBox_NothingNear)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Adapter_Raycast_OneBoxMovedPerQuery)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // Must come before Bullet allocates anything, or memory from its default allocator could end
    // up in BulletFree, and early allocations would go uncounted.
    btAlignedAllocSetCustom(BulletAllocate, BulletFree);
    benchmark::Initialize(&argc, argv);
    // Initialize() has removed the options it knows from argv, so whatever remains is a mistyped
    // or foreign option and ends the run before anything is measured.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
