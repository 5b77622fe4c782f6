/*
 * Finds a state's clip by exact name and returns a pointer into the map itself.
 */
#include "engine/animation/AnimatorController.h"

namespace engine {

const AnimationClip* AnimatorController::FindClip(std::string_view stateName) const {
    const auto it = states.find(stateName);
    return it != states.end() ? &it->second : nullptr;
}

}  // namespace engine
