/*
 * A pooled event record that carries the player's coin total to its listeners, who need no further
 * lookup to show it.
 */
#pragma once

#include "framework/core/ReferencePool.h"
#include "framework/event/GameEventArgs.h"
#include "game/kernel/UniqueIdGenerator.h"

namespace game {

class OnCoinCountChangedEventArgs final : public framework::GameEventArgs {
public:
    static int UniqueId() {
        static const int id = UniqueIdGenerator::GetUniqueId();
        return id;
    }
    int Id() const override { return UniqueId(); }

    // count is the new coin total, not the change.
    static OnCoinCountChangedEventArgs* Create(int count) {
        auto* e = framework::ReferencePool::Acquire<OnCoinCountChangedEventArgs>();
        e->count = count;
        return e;
    }

    // The old total may stay in a cleared record, because Create overwrites it before handing the
    // record out.
    void Clear() override {}

    int Count() const { return count; }

private:
    int count = 0;
};

}  // namespace game
