/*
 * Checks the job size, then runs the whole batch through the PhysicsWorld singleton before
 * returning, so the handle it gives back is empty and carries no link to the work.
 */
#include "engine/physics/RaycastCommand.h"

#include <stdexcept>
#include <string>

#include "engine/physics/PhysicsWorld.h"

namespace engine {

JobHandle RaycastCommand::ScheduleBatch(std::span<const RaycastCommand> commands,
                                        std::span<RaycastHit> results, int minCommandsPerJob) {
    if (minCommandsPerJob < 1) {
        throw std::invalid_argument("RaycastCommand::ScheduleBatch: minCommandsPerJob is " +
                                    std::to_string(minCommandsPerJob) + ", must be at least 1");
    }
    PhysicsWorld::Instance().RaycastBatch(commands, results);
    return JobHandle{};
}

}  // namespace engine
