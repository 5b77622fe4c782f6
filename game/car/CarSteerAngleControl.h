#pragma once

#include <cstdint>

#include "game/car/CarBaseEntity.h"
#include "game/entity/EntityComponentPriority.h"
#include "game/entity/TypedComponentBases.h"
#include "game/kernel/UniqueIdGenerator.h"

namespace game {

// Yaws the car's visible body after the sideways speed the car actually made this frame, so
// the body leans into a lane change however the move came about (steering, pushes, clamps).
// The target yaw grows with the sideways speed up to the steer property's maxSteerAngle; the
// yaw moves to it at a rate blended between the two change speeds by how far off it is.
class CarSteerAngleControl : public SpecificEntityComponentBase<CarBaseEntity> {
public:
    static std::int32_t UniqueId() {
        static const std::int32_t id = UniqueIdGenerator::GetUniqueId();
        return id;
    }
    std::int32_t ID() const override { return UniqueId(); }
    std::int32_t Priority() const override { return EntityComponentPriority::BodyControl; }

    // Degrees about world up; positive while the car moves towards +X.
    float SteerAngle() const { return steerAngle_; }

    // Starts measuring from the car's X at this moment.
    void OnComponentAttach() override;
    void OnEntityUpdate(float elapseSeconds, float realElapseSeconds) override;

    void Clear() override;

private:
    float lastPositionX_ = 0.0f;
    float steerAngle_ = 0.0f;
};

}  // namespace game
