#pragma once

#include <cstdint>

#include "game/car/PlayerCarEntity.h"
#include "game/entity/EntityComponentPriority.h"
#include "game/entity/TypedComponentBases.h"
#include "game/kernel/UniqueIdGenerator.h"

namespace game {

class CarSpeedProperty;

// Owns the player car's forward speed. The start ramp, the in-race updater and the after-finish
// brake all share this id, so a car holds one of them at a time and everything that needs the
// speed (the forward movement, the camera, the collision handling) asks for this class.
class PlayerCarForwardSpeedUpdater : public SpecificEntityComponentBase<PlayerCarEntity> {
public:
    static std::int32_t UniqueId() {
        static const std::int32_t id = UniqueIdGenerator::GetUniqueId();
        return id;
    }
    std::int32_t ID() const final { return UniqueId(); }
    std::int32_t Priority() const final { return EntityComponentPriority::SpeedUpdater; }

    // The speed the start ramp works on; handed from updater to updater and read by nothing else.
    float VirtualForwardSpeed() const { return virtualForwardSpeed_; }
    void SetVirtualForwardSpeed(float value) { virtualForwardSpeed_ = value; }
    // The speed the car actually moves at, units per second.
    float RealForwardSpeed() const { return realForwardSpeed_; }
    void SetRealForwardSpeed(float value) { realForwardSpeed_ = value; }

    // Both speeds of the updater this one replaces.
    void CopySpeedsFrom(const PlayerCarForwardSpeedUpdater& previous) {
        virtualForwardSpeed_ = previous.virtualForwardSpeed_;
        realForwardSpeed_ = previous.realForwardSpeed_;
    }

protected:
    PlayerCarForwardSpeedUpdater() = default;

    // The owner's speed record; only while attached.
    const CarSpeedProperty& SpeedProperty() const;

private:
    float virtualForwardSpeed_ = 0.0f;
    float realForwardSpeed_ = 0.0f;
};

}  // namespace game
