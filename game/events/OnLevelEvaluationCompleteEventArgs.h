#pragma once

#include <cstdint>

#include "framework/core/ReferencePool.h"
#include "framework/event/GameEventArgs.h"
#include "game/kernel/UniqueIdGenerator.h"

namespace game {

// A level's evaluation is over: its reward has been collected on the evaluation screen and
// reported. Fired by the evaluation nodes just before they leave for the unload.
class OnLevelEvaluationCompleteEventArgs final : public framework::GameEventArgs {
public:
    static int UniqueId() {
        static const int id = UniqueIdGenerator::GetUniqueId();
        return id;
    }
    int Id() const override { return UniqueId(); }

    static OnLevelEvaluationCompleteEventArgs* Create(std::int32_t level, bool isChaseLevel,
                                                      float levelPassTime, std::int32_t rewardCoin,
                                                      std::int32_t coinCount) {
        auto* e = framework::ReferencePool::Acquire<OnLevelEvaluationCompleteEventArgs>();
        e->level = level;
        e->isChaseLevel = isChaseLevel;
        e->levelPassTime = levelPassTime;
        e->rewardCoin = rewardCoin;
        e->coinCount = coinCount;
        return e;
    }

    // Plain values only: nothing to let go of.
    void Clear() override {}

    // The ever-growing level counter (currentLevel) of the evaluated level.
    std::int32_t Level() const { return level; }
    bool IsChaseLevel() const { return isChaseLevel; }
    // The level's race time, seconds of real time.
    float LevelPassTime() const { return levelPassTime; }
    // Coins paid for the level, and the player's coins after they were paid.
    std::int32_t RewardCoin() const { return rewardCoin; }
    std::int32_t CoinCount() const { return coinCount; }

private:
    std::int32_t level = 0;
    bool isChaseLevel = false;
    float levelPassTime = 0.0f;
    std::int32_t rewardCoin = 0;
    std::int32_t coinCount = 0;
};

}  // namespace game
