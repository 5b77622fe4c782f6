#pragma once

#include <cstdint>

#include "engine/math/MathTypes.h"
#include "game/car/CarBaseEntity.h"
#include "game/entity/EntityComponentPriority.h"
#include "game/entity/TypedComponentBases.h"
#include "game/kernel/UniqueIdGenerator.h"

namespace game {

// Measures the car root's world velocity from its movement over the last frame. It runs after
// the movement components, so the velocity is that of the frame's own moves.
class CarVelocityMeter : public SpecificEntityComponentBase<CarBaseEntity> {
public:
    static std::int32_t UniqueId() {
        static const std::int32_t id = UniqueIdGenerator::GetUniqueId();
        return id;
    }
    std::int32_t ID() const override { return UniqueId(); }
    std::int32_t Priority() const override { return EntityComponentPriority::AfterMovement; }

    // World units per second; zero until the first measured frame.
    const engine::Vector3& Velocity() const { return velocity_; }

    // The first measurement covers the movement since this moment.
    void OnComponentAttach() override;
    void OnEntityUpdate(float elapseSeconds, float realElapseSeconds) override;

    void Clear() override;

private:
    engine::Vector3 velocity_{0.0f};
    engine::Vector3 lastPosition_{0.0f};
};

}  // namespace game
