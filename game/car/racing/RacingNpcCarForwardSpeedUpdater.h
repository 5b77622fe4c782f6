#pragma once

#include <cstdint>

#include "framework/event/GameEventArgs.h"
#include "game/car/racing/RacingNpcCarEntity.h"
#include "game/entity/EntityComponentPriority.h"
#include "game/entity/TypedComponentBases.h"
#include "game/kernel/UniqueIdGenerator.h"

namespace game {

class PlayerCarEntity;
class RacingNpcCarSpeedParameter;

// Owns a racing opponent's forward speed. Every phase (start, normal, stop) shares this id, so
// a car holds one phase at a time and readers find it under this class. Phases replace each
// other by removing themselves and adding the next, handing the speed over.
//
// Every phase takes the player's rams (OnCollideByPlayerCarInnerEventArgs on the car's own
// channel): the speed is multiplied by the setting's collideForwardSpeedDecreasePercent and
// then climbs back, or falls on, at the phase's own rate.
class RacingNpcCarForwardSpeedUpdater : public SpecificEntityComponentBase<RacingNpcCarEntity> {
public:
    static std::int32_t UniqueId() {
        static const std::int32_t id = UniqueIdGenerator::GetUniqueId();
        return id;
    }
    std::int32_t ID() const final { return UniqueId(); }
    std::int32_t Priority() const final { return EntityComponentPriority::SpeedUpdater; }

    // Units per second.
    float ForwardSpeed() const { return forwardSpeed_; }

    void OnComponentAttach() override;
    void OnComponentDetach() override;

protected:
    RacingNpcCarForwardSpeedUpdater() = default;
    explicit RacingNpcCarForwardSpeedUpdater(float forwardSpeed) : forwardSpeed_(forwardSpeed) {}

    // The owner's speed record; only while attached.
    const RacingNpcCarSpeedParameter& SpeedParameter() const;
    // The level's player car, or null.
    static PlayerCarEntity* PlayerCar();
    // Steps the speed towards target by at most rate (units/s²) times the frame's seconds.
    void MoveForwardSpeedTowards(float target, float rate, float elapseSeconds);
    // Swaps this phase for next (ownership goes to the car), handing nothing over by itself:
    // next is built with the speed it starts from. This stays alive until the car's next pass,
    // so finishing the caller's frame or event is safe.
    void ReplaceWith(RacingNpcCarForwardSpeedUpdater* next);

private:
    EventHandler CollideHandler();
    void OnCollideByPlayerCar(void* sender, framework::GameEventArgs& e);

    float forwardSpeed_ = 0.0f;
};

// The lead at the race start: from standstill towards the start speed for the start duration,
// or towards the player's real speed for an opponent already far enough ahead, so it neither
// runs away nor drops back. Without a player car in the level it waits, its timer stopped.
class RacingNpcCarStartForwardSpeedUpdater : public RacingNpcCarForwardSpeedUpdater {
public:
    // Seconds left of the start phase.
    float Timer() const { return timer_; }

    void OnComponentAttach() override;
    void OnEntityUpdate(float elapseSeconds, float realElapseSeconds) override;

private:
    float timer_ = 0.0f;
};

// Cruising towards the normal speed, until the player reaches the finish line
// (OnPlayerReachFinishLineEventArgs on the hub): then the stop phase takes over.
class RacingNpcCarNormalForwardSpeedUpdater : public RacingNpcCarForwardSpeedUpdater {
public:
    RacingNpcCarNormalForwardSpeedUpdater() = default;
    explicit RacingNpcCarNormalForwardSpeedUpdater(float forwardSpeed)
        : RacingNpcCarForwardSpeedUpdater(forwardSpeed) {}

    void OnComponentAttach() override;
    void OnComponentDetach() override;
    void OnEntityUpdate(float elapseSeconds, float realElapseSeconds) override;

private:
    EventHandler FinishHandler();
    void OnPlayerReachFinishLine(void* sender, framework::GameEventArgs& e);
};

// After the player's finish: the car stops steering (its path finder and control input go, so
// it keeps its X) and coasts to a standstill.
class RacingNpcCarStopForwardSpeedUpdater : public RacingNpcCarForwardSpeedUpdater {
public:
    RacingNpcCarStopForwardSpeedUpdater() = default;
    explicit RacingNpcCarStopForwardSpeedUpdater(float forwardSpeed)
        : RacingNpcCarForwardSpeedUpdater(forwardSpeed) {}

    void OnComponentAttach() override;
    void OnEntityUpdate(float elapseSeconds, float realElapseSeconds) override;
};

}  // namespace game
