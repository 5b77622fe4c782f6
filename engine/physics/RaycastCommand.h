#pragma once

#include <cstdint>
#include <span>

#include "engine/math/MathTypes.h"
#include "engine/physics/Physics.h"

namespace engine {

// Handle of scheduled work. Batches run to completion when they are scheduled, so Complete()
// returns at once; callers still complete before reading results, which keeps them correct
// should batches ever move to worker threads.
class JobHandle {
public:
    JobHandle() = default;
    void Complete() {}
    bool IsCompleted() const { return true; }
};

// One ray of a batch. Batched rays see trigger colliders as PhysicsWorld::QueriesHitTriggers()
// says.
struct RaycastCommand {
    Vector3 from{0.0f};
    Vector3 direction{0.0f, 0.0f, 1.0f};
    float distance = Physics::kInfinity;
    std::uint32_t layerMask = Physics::kAllLayers;
    // Only the nearest hit is reported, so 1 is the only accepted value.
    int maxHits = 1;

    // results[i] receives the nearest hit of commands[i] (collider nullptr when it hit
    // nothing); results must hold at least one entry per command. minCommandsPerJob (>= 1)
    // is how finely a job system may split the batch. Every command is checked before any ray
    // is cast, so a bad command leaves results untouched; errors are std::invalid_argument.
    static JobHandle ScheduleBatch(std::span<const RaycastCommand> commands,
                                   std::span<RaycastHit> results, int minCommandsPerJob);
};

}  // namespace engine
