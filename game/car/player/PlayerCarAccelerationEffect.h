#pragma once

#include <cstdint>

#include "game/car/PlayerCarEntity.h"
#include "game/entity/EntityComponentPriority.h"
#include "game/entity/TypedComponentBases.h"
#include "game/kernel/UniqueIdGenerator.h"

namespace game {

// A running boost from an acceleration strip: the car carries it only while the boost lasts,
// so "has a PlayerCarAccelerationEffect" is the boost state the speed updater and the camera
// read. It plays the car's speed-up effects for as long as it is attached.
class PlayerCarAccelerationEffect : public SpecificEntityComponentBase<PlayerCarEntity> {
public:
    static std::int32_t UniqueId() {
        static const std::int32_t id = UniqueIdGenerator::GetUniqueId();
        return id;
    }
    std::int32_t ID() const override { return UniqueId(); }
    std::int32_t Priority() const override { return EntityComponentPriority::Common; }

    // Seconds of boost this level's strips give; 0 until first computed, and kept from level
    // to level until computed again.
    static float CurrentLevelBoostDuration() { return currentLevelBoostDuration_; }
    // Computes CurrentLevelBoostDuration from the saved Boost level, the upgrades bought for
    // this level, the level's required Boost level and the player car's speed record. Called
    // once the player can no longer buy Boost for the level. Nothing happens without a player
    // car or without save data.
    static void SetCurrentLevelAccelerationTime();
    // Starts the boost on the car, or restarts a running one at the full duration (strips do
    // not add up). Nothing for null.
    static void TryAddEffect(PlayerCarEntity* car);

    // Seconds left of this boost.
    float RemainedSeconds() const { return remainedSeconds_; }
    void SetRemainedSeconds(float value) { remainedSeconds_ = value; }

    // A car with a missing entry in its speed-up effects gets no boost: the effect removes
    // itself at once.
    void OnComponentAttach() override;
    void OnComponentDetach() override;
    void OnEntityUpdate(float elapseSeconds, float realElapseSeconds) override;

private:
    static inline float currentLevelBoostDuration_ = 0.0f;

    float remainedSeconds_ = 0.0f;
};

}  // namespace game
