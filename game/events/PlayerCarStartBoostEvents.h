#pragma once

#include "framework/core/ReferencePool.h"
#include "framework/event/GameEventArgs.h"
#include "game/kernel/UniqueIdGenerator.h"

namespace game {

// The player car's start ramp reached cruising speed and its chase point exists: told on the
// car's own channel, where the level camera's forward follow hears it and hands over to the
// chase point.
class OnPlayerCarStartBoostEndInnerEventArgs final : public framework::GameEventArgs {
public:
    static int UniqueId() {
        static const int id = UniqueIdGenerator::GetUniqueId();
        return id;
    }
    int Id() const override { return UniqueId(); }

    static OnPlayerCarStartBoostEndInnerEventArgs* Create() {
        return framework::ReferencePool::Acquire<OnPlayerCarStartBoostEndInnerEventArgs>();
    }

    void Clear() override {}
};

}  // namespace game
