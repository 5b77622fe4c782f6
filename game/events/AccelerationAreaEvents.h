#pragma once

#include "framework/core/ReferencePool.h"
#include "framework/event/GameEventArgs.h"
#include "game/kernel/UniqueIdGenerator.h"

namespace game {

// The player car drove into an acceleration area: told to the whole game on the hub.
class OnCollideAccelerationAreaGlobalEventArgs final : public framework::GameEventArgs {
public:
    static int UniqueId() {
        static const int id = UniqueIdGenerator::GetUniqueId();
        return id;
    }
    int Id() const override { return UniqueId(); }

    static OnCollideAccelerationAreaGlobalEventArgs* Create() {
        return framework::ReferencePool::Acquire<OnCollideAccelerationAreaGlobalEventArgs>();
    }

    void Clear() override {}
};

// The same moment told to the player car's own components on its entity channel.
class OnCollideAccelerationAreaInnerEventArgs final : public framework::GameEventArgs {
public:
    static int UniqueId() {
        static const int id = UniqueIdGenerator::GetUniqueId();
        return id;
    }
    int Id() const override { return UniqueId(); }

    static OnCollideAccelerationAreaInnerEventArgs* Create() {
        return framework::ReferencePool::Acquire<OnCollideAccelerationAreaInnerEventArgs>();
    }

    void Clear() override {}
};

}  // namespace game
