#pragma once

#include "framework/core/ReferencePool.h"
#include "framework/event/GameEventArgs.h"
#include "game/kernel/UniqueIdGenerator.h"

namespace game {

// The player came close to an enemy on the time-stop level: the game stands (time scale 0)
// and the tip screen is due. Told on the hub; the chase's racing node shows the tip and lets
// time run again once the player has closed it.
class OnEnemyCarTimeStopTipEventArgs final : public framework::GameEventArgs {
public:
    static int UniqueId() {
        static const int id = UniqueIdGenerator::GetUniqueId();
        return id;
    }
    int Id() const override { return UniqueId(); }

    static OnEnemyCarTimeStopTipEventArgs* Create() {
        return framework::ReferencePool::Acquire<OnEnemyCarTimeStopTipEventArgs>();
    }

    void Clear() override {}
};

}  // namespace game
