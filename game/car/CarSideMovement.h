#pragma once

#include <cstdint>

#include "game/car/CarBaseEntity.h"
#include "game/entity/EntityComponentPriority.h"
#include "game/entity/TypedComponentBases.h"
#include "game/kernel/UniqueIdGenerator.h"

namespace game {

// Moves the car root along X towards its control input's target. Far from the target the
// speed is the remaining distance over the car's ReachSidePositionMaxDuration, so the car
// closes in exponentially; inside the SideSpeedStartDecelerateDistance zone the speed falls
// linearly from the one frozen at the zone's edge to 1 unit per second at the target, so the
// car gets there in finite time. A car without a control input stays where it is.
class CarSideMovement : public SpecificEntityComponentBase<CarBaseEntity> {
public:
    static std::int32_t UniqueId() {
        static const std::int32_t id = UniqueIdGenerator::GetUniqueId();
        return id;
    }
    std::int32_t ID() const override { return UniqueId(); }
    std::int32_t Priority() const override { return EntityComponentPriority::Movement; }

    // The speed (units per second) used in the last frame that moved the car.
    float SideSpeed() const { return sideSpeed_; }
    // The speed frozen when the car last entered the slow-down zone; 0 until then.
    float NonDecelerateSideSpeed() const { return nonDecelerateSideSpeed_; }

    void OnEntityUpdate(float elapseSeconds, float realElapseSeconds) override;

    void Clear() override;

private:
    float nonDecelerateSideSpeed_ = 0.0f;
    float sideSpeed_ = 0.0f;
};

}  // namespace game
