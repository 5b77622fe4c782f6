#pragma once

#include <cstdint>

#include "engine/math/MathTypes.h"
#include "framework/event/GameEventArgs.h"
#include "game/car/PlayerCarEntity.h"
#include "game/entity/EntityComponentPriority.h"
#include "game/entity/TypedComponentBases.h"
#include "game/kernel/UniqueIdGenerator.h"

namespace game {

// What a collision does to the player car's movement: it loses a share of its forward speed
// (never below the floor), is pushed sideways away from the contact and has its steering
// frozen for a moment. It reacts to the car-to-car and static-obstacle events only.
class PlayerCarCollideMovementHandler : public SpecificEntityComponentBase<PlayerCarEntity> {
public:
    static std::int32_t UniqueId() {
        static const std::int32_t id = UniqueIdGenerator::GetUniqueId();
        return id;
    }
    std::int32_t ID() const override { return UniqueId(); }
    std::int32_t Priority() const override { return EntityComponentPriority::BeforeMovement; }

    void OnComponentAttach() override;
    void OnComponentDetach() override;

    // The forward speed after one collision: the speed less the lost share, never below the
    // floor (which can raise a speed already under it). A share outside 0..1 counts as its
    // nearest bound and a floor below 0 as 0, so no asset can make the speed negative.
    static float SpeedAfterCollide(float speed, float decreasePercent, float minSpeed);

private:
    void OnPlayerCollideOtherCar(void* sender, framework::GameEventArgs& e);
    void OnObstacleCollide(void* sender, framework::GameEventArgs& e);
    void DecreaseSpeed();
    // d: the sideways push direction; only its X is used, and its length scales the push.
    void SidePush(const engine::Vector3& d);
};

}  // namespace game
