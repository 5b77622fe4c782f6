#pragma once

#include <cstdint>

#include "game/car/CarBaseEntity.h"
#include "game/entity/TypedComponentBases.h"
#include "game/kernel/UniqueIdGenerator.h"

namespace game {

// Where a car wants to be sideways: the world X that the side movement steers the car root
// to. Each kind of car derives its own input from this class and keeps its id, so a car holds
// at most one input and every reader finds it under CarControlInput::UniqueId().
class CarControlInput : public SpecificEntityComponentBase<CarBaseEntity> {
public:
    static std::int32_t UniqueId() {
        static const std::int32_t id = UniqueIdGenerator::GetUniqueId();
        return id;
    }
    std::int32_t ID() const final { return UniqueId(); }

    float ControlPositionX() const { return controlPositionX_; }
    void SetControlPositionX(float value) { controlPositionX_ = value; }

    // Freezes the input for time seconds, replacing whatever pause was left; collisions use it
    // to hold the player's steering for a moment.
    void PauseControl(float time) { pauseControlTimer_ = time; }
    bool IsPauseControl() const { return pauseControlTimer_ > 0.0f; }

    // Runs the pause down. Inputs that override this call it first.
    void OnEntityUpdate(float elapseSeconds, float realElapseSeconds) override;

    void Clear() override;

private:
    float controlPositionX_ = 0.0f;
    // Left to fall below 0: only its sign matters.
    float pauseControlTimer_ = 0.0f;
};

}  // namespace game
