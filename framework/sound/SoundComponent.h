#pragma once

#include "framework/core/FrameworkModule.h"

namespace framework {

// The framework's sound service. The game plays its sounds through its own audio sources
// (game/sound); this service only holds its place among the hub's handles.
class SoundComponent : public FrameworkModule {
public:
    static constexpr int kPriority = 200;
    int Priority() const override { return kPriority; }
};

}  // namespace framework
