#pragma once

#include <cstdint>

#include "engine/math/MathTypes.h"
#include "game/car/enemy/EnemyCarEntity.h"
#include "game/entity/EntityComponentPriority.h"
#include "game/entity/TypedComponentBases.h"
#include "game/kernel/UniqueIdGenerator.h"

namespace game {

// Swings a rammed enemy car's body while the ram effect lasts: the yaw moves from where the
// steering left it to a target that grows with the ram's angle, then back to straight; the
// body may also tilt about a horizontal axis across the ram direction (flat by default). It
// takes the steering's place for the effect.
class EnemyCarCollideByPlayerSteerAngleControl
    : public SpecificEntityComponentBase<EnemyCarEntity> {
public:
    static std::int32_t UniqueId() {
        static const std::int32_t id = UniqueIdGenerator::GetUniqueId();
        return id;
    }
    std::int32_t ID() const override { return UniqueId(); }
    std::int32_t Priority() const override { return EntityComponentPriority::BodyControl; }

    // currentSteerAngle: the yaw the steering had, degrees; collideDirection: the unit
    // direction from the player to the enemy.
    EnemyCarCollideByPlayerSteerAngleControl(float currentSteerAngle,
                                             const engine::Vector3& collideDirection)
        : collideDirection_(collideDirection),
          startSteerAngle_(currentSteerAngle),
          currentSteerAngle_(currentSteerAngle) {}

    // Degrees about world up.
    float CurrentSteerAngle() const { return currentSteerAngle_; }
    float TargetSteerAngle() const { return targetSteerAngle_; }
    // The tilt axis, horizontal and across the ram direction.
    const engine::Vector3& TurnOverAxis() const { return turnOverAxis_; }

    // The angle in degrees between direction and world forward, and the side it points to as
    // a sign: +1 towards -X or straight, -1 towards +X. The ram effect knocks by the same rule.
    static float CollideAngle(const engine::Vector3& direction);
    static float CollideSide(const engine::Vector3& direction);

    void OnComponentAttach() override;
    void OnEntityUpdate(float elapseSeconds, float realElapseSeconds) override;

private:
    engine::Vector3 collideDirection_{0.0f};
    engine::Vector3 turnOverAxis_{1.0f, 0.0f, 0.0f};
    float timer_ = 0.0f;
    float startSteerAngle_ = 0.0f;
    float currentSteerAngle_ = 0.0f;
    float targetSteerAngle_ = 0.0f;
};

}  // namespace game
