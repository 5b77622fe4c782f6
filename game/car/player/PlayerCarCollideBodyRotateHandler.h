#pragma once

#include <cstdint>

#include "engine/math/MathTypes.h"
#include "framework/event/GameEventArgs.h"
#include "game/car/PlayerCarEntity.h"
#include "game/entity/EntityComponentPriority.h"
#include "game/entity/TypedComponentBases.h"
#include "game/kernel/UniqueIdGenerator.h"

namespace game {

class CarCollideProperty;

// Tilts the player car's visible body away from a contact and straightens it again: the tilt
// starts at afterCollideBodyRotateAngle degrees and falls linearly to 0 over
// collideBodyRotateResetDuration seconds. It runs after the steering, which rewrites the body's
// rotation every frame, so the tilt rides on top of the steering yaw.
class PlayerCarCollideBodyRotateHandler : public SpecificEntityComponentBase<PlayerCarEntity> {
public:
    static std::int32_t UniqueId() {
        static const std::int32_t id = UniqueIdGenerator::GetUniqueId();
        return id;
    }
    std::int32_t ID() const override { return UniqueId(); }
    std::int32_t Priority() const override { return EntityComponentPriority::AfterBodyControl; }

    // Degrees the current tilt started at.
    float StartRotateAngle() const { return startRotateAngle_; }
    // Seconds left until the body is straight again.
    float ResetRotateTimer() const { return resetRotateTimer_; }
    // The tilt axis in the car root's local space.
    const engine::Vector3& RotateLocalAxis() const { return rotateLocalAxis_; }

    void OnComponentAttach() override;
    void OnComponentDetach() override;
    void OnEntityUpdate(float elapseSeconds, float realElapseSeconds) override;

private:
    void OnPlayerCollideOtherCar(void* sender, framework::GameEventArgs& e);
    void OnObstacleCollide(void* sender, framework::GameEventArgs& e);
    void StartTilt(const engine::Vector3& contactPoint);

    const CarCollideProperty* collideProperty_ = nullptr;
    float startRotateAngle_ = 0.0f;
    float resetRotateTimer_ = 0.0f;
    engine::Vector3 rotateLocalAxis_{0.0f};
};

}  // namespace game
