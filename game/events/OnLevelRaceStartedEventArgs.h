/*
 * A pooled event record without data, so its id is the whole message.
 */
#pragma once

#include "framework/core/ReferencePool.h"
#include "framework/event/GameEventArgs.h"
#include "game/kernel/UniqueIdGenerator.h"

namespace game {

// The countdown is over and the cars may drive.
class OnLevelRaceStartedEventArgs final : public framework::GameEventArgs {
public:
    // The id is drawn on the first call and then stays fixed for the run, so subscribers and the
    // fired record agree on it.
    static int UniqueId() {
        static const int id = UniqueIdGenerator::GetUniqueId();
        return id;
    }
    int Id() const override { return UniqueId(); }

    static OnLevelRaceStartedEventArgs* Create() {
        return framework::ReferencePool::Acquire<OnLevelRaceStartedEventArgs>();
    }

    void Clear() override {}
};

}  // namespace game
