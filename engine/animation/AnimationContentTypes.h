#pragma once

#include <cstddef>

namespace engine {

// Registers Animator with the ComponentRegistry (its content fields are listed in
// engine/content/WorldContentTypes.h). Safe to call again.
void RegisterAnimationContentTypes();

// The animator controllers content animators share, one per distinct "states" for the whole
// process. Everything lives until Clear.
class AnimationContentCache {
public:
    static std::size_t ControllerCount();

    // Frees every controller, so animators still pointing here dangle: for tests, and for
    // content reloads once no object built from content is left.
    static void Clear();

private:
    AnimationContentCache() = delete;
};

}  // namespace engine
