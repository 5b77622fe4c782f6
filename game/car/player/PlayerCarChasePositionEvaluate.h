#pragma once

#include <cstdint>

#include "framework/event/GameEventArgs.h"
#include "game/car/PlayerCarEntity.h"
#include "game/entity/EntityComponentPriority.h"
#include "game/entity/TypedComponentBases.h"
#include "game/kernel/UniqueIdGenerator.h"

namespace game {

// A marker running ahead of the player car along Z at the cruising speed. A car slowed down by
// collisions is pulled up to it and never falls far behind it; a car ahead of it (after a
// boost) makes it speed up until it has closed the gap. The level camera follows it.
//
// Its lag and catch-up values come from the level camera's normal-follow settings, read when
// it attaches (through PlayerCarCameraLink); without a level camera the record's defaults stand
// in.
class PlayerCarChasePositionEvaluate : public SpecificEntityComponentBase<PlayerCarEntity> {
public:
    // Within this distance ahead of the point the car counts as level with it.
    static constexpr float kAheadTolerance = 0.005f;

    static std::int32_t UniqueId() {
        static const std::int32_t id = UniqueIdGenerator::GetUniqueId();
        return id;
    }
    std::int32_t ID() const override { return UniqueId(); }
    std::int32_t Priority() const override { return EntityComponentPriority::AfterMovement; }

    // World Z of the point.
    float EvaluatePositionZ() const { return evaluatePositionZ_; }
    // How fast the point runs now, units per second.
    float ChasePointSpeed() const { return chasePointSpeed_; }
    // How far the point may lag behind the car; widened by the car's lead whenever it takes a
    // strip.
    float SpeedUpMaxDistanceAwayFromCar() const { return speedUpMaxDistanceAwayFromCar_; }

    void OnComponentAttach() override;
    void OnComponentDetach() override;
    void OnEntityUpdate(float elapseSeconds, float realElapseSeconds) override;

private:
    void OnCollideAccelerationArea(void* sender, framework::GameEventArgs& e);
    EventHandler SpeedUpHandler();

    float evaluatePositionZ_ = 0.0f;
    bool carSpeedUpTrigger_ = false;
    float chasePointSpeed_ = 0.0f;
    float speedUpMaxDistanceAwayFromCar_ = 0.0f;
    // The camera's follow values, kept from attach.
    float speedUpCarMaxDistanceFromCurrentPosition_ = 0.0f;
    float chaseBestPositionMaxSpeedIncrement_ = 0.0f;
    float chaseBestPositionAcceleration_ = 0.0f;
};

}  // namespace game
