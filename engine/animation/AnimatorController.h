#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/animation/AnimationClip.h"

namespace engine {

// The states an animator can play, each a name with the clip it plays. Shared by every
// animator that uses it, so it must outlive them (the asset layer owns loaded controllers) and
// stay unchanged while one of its clips plays: animators point into it.
struct AnimatorController {
    std::string name;
    std::map<std::string, AnimationClip, std::less<>> states;

    // nullptr when there is no such state.
    const AnimationClip* FindClip(std::string_view stateName) const;
};

}  // namespace engine
