#pragma once

#include <cstdint>

#include "framework/event/GameEventArgs.h"
#include "game/car/PlayerCarEntity.h"
#include "game/entity/EntityComponentPriority.h"
#include "game/entity/TypedComponentBases.h"
#include "game/kernel/UniqueIdGenerator.h"

namespace game {

class CarPlayerControlInput;

// The player's statistics for one race: boost strips taken, frames of contact with static
// obstacles, and counters that other components fill (traffic hits, enemy hits, finishing
// place). In the levels the game setting lists in operationLevel it also measures each
// steering gesture (its time and horizontal drag) for the analytics reports; in the raceLevel
// it reports the finishing place at the finish line.
class CarPlayerInfoCollector : public SpecificEntityComponentBase<PlayerCarEntity> {
public:
    static std::int32_t UniqueId() {
        static const std::int32_t id = UniqueIdGenerator::GetUniqueId();
        return id;
    }
    std::int32_t ID() const override { return UniqueId(); }
    std::int32_t Priority() const override { return EntityComponentPriority::Common; }

    int AccelerateCount() const { return accelerateCount_; }
    int HitStaticObstacleCount() const { return hitStaticObstacleCount_; }
    // Seconds of the gesture being measured.
    float Timer() const { return timer_; }
    // Horizontal drag of the gesture being measured, screen pixels.
    float DragDistanceX() const { return dragDistanceX_; }

    // Whether the gesture timer runs; the race start sets it, each release clears it.
    bool IsTimeCount = false;
    // Traffic cars hit (the car-to-car probe counts them).
    int HitNpcCount = 0;
    // Enemy hits, and seconds since the last one (the enemy cars' statistics fill them).
    int HitEnemyCount = 0;
    float HitEnemyGapTime = 0.0f;
    // Opponents that crossed the finish line before the player.
    int rank = 0;

    void OnComponentAttach() override;
    void OnComponentDetach() override;
    void OnEntityUpdate(float elapseSeconds, float realElapseSeconds) override;

    // Reports the gesture measured so far and starts a new one (the evaluation calls it).
    void PlayerInfoReportInEvaluation();

private:
    void Subscribe(bool subscribe);
    void ReportOperation();

    void OnObstacleCollide(void* sender, framework::GameEventArgs& e);
    void OnCollideAccelerationArea(void* sender, framework::GameEventArgs& e);
    void OnPlayerTouchDown(void* sender, framework::GameEventArgs& e);
    void OnPlayerTouchUp(void* sender, framework::GameEventArgs& e);
    void OnPlayerDragging(void* sender, framework::GameEventArgs& e);
    void OnPlayerReachFinishLine(void* sender, framework::GameEventArgs& e);

    int accelerateCount_ = 0;
    int hitStaticObstacleCount_ = 0;
    float timer_ = 0.0f;
    float dragDistanceX_ = 0.0f;
    CarPlayerControlInput* carPlayerControlInput_ = nullptr;
    // What the attach subscribed to, so the detach undoes exactly that even if the level
    // counter moved on meanwhile.
    bool operationSubscribed_ = false;
    bool finishSubscribed_ = false;
};

}  // namespace game
