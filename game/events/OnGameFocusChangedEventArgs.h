/*
 * A pooled event record that reports a focus change, with one flag for both directions: true for
 * gained, false for lost.
 */
#pragma once

#include "framework/core/ReferencePool.h"
#include "framework/event/GameEventArgs.h"
#include "game/kernel/UniqueIdGenerator.h"

namespace game {

class OnGameFocusChangedEventArgs final : public framework::GameEventArgs {
public:
    static int UniqueId() {
        static const int id = UniqueIdGenerator::GetUniqueId();
        return id;
    }
    int Id() const override { return UniqueId(); }

    static OnGameFocusChangedEventArgs* Create(bool isFocus) {
        auto* e = framework::ReferencePool::Acquire<OnGameFocusChangedEventArgs>();
        e->isFocus = isFocus;
        return e;
    }

    // The flag needs no reset, as Create sets it on each record it returns.
    void Clear() override {}

    bool IsFocus() const { return isFocus; }

private:
    bool isFocus = false;
};

}  // namespace game
