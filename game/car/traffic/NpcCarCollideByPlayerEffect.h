#pragma once

#include <cstdint>

#include "engine/math/MathTypes.h"
#include "game/car/ICollideByPlayerPushEffect.h"
#include "game/entity/EntityComponentPriority.h"
#include "game/entity/TypedComponentBases.h"
#include "game/kernel/UniqueIdGenerator.h"

namespace game {

// What one ram of the player does to a traffic car or a racing opponent: a shove of the
// collide parameter's SideDeviateDistance away from the contact, added to the car's sideways
// target and kept on the road, and a swing of the visible body shaped by the two swing curves.
// It lasts MINCollideInterval seconds, in which the player's probe ignores the car; after that
// the body keeps its last swing until the car is shown again. A car without a control input is
// swung but not shoved.
class NpcCarCollideByPlayerEffect
    : public SpecificInterfaceComponentBase<ICollideByPlayerPushEffect> {
public:
    static std::int32_t UniqueId() {
        static const std::int32_t id = UniqueIdGenerator::GetUniqueId();
        return id;
    }
    std::int32_t ID() const override { return UniqueId(); }
    // After any steering of the body, so the swing is the body's pose while the push lasts.
    std::int32_t Priority() const override { return EntityComponentPriority::AfterBodyControl; }

    // collidePoint: the world point of the ram as the player's probe found it.
    explicit NpcCarCollideByPlayerEffect(const engine::Vector3& collidePoint)
        : collidePoint_(collidePoint) {}

    const engine::Vector3& CollidePoint() const { return collidePoint_; }
    // Seconds the push has left.
    float Timer() const { return timer_; }
    // The body's tilt axis in its own space: horizontal and square to the ram's direction.
    const engine::Vector3& LocalCollideRotateAxis() const { return localCollideRotateAxis_; }
    // Seconds since the push began, which run the swing curves.
    float CollideRotateTimer() const { return collideRotateTimer_; }
    // The body's yaw axis: up or down, so the yaw turns the nose away from the ram.
    const engine::Vector3& LocalCollideSteerRotateAxis() const {
        return localCollideSteerRotateAxis_;
    }
    // Yaw at the peak of the yaw curve, degrees: the more the ram comes from the side, the more.
    float MAXSteerRotateAngle() const { return maxSteerRotateAngle_; }

    void OnComponentAttach() override;
    void OnEntityUpdate(float elapseSeconds, float realElapseSeconds) override;

    void Clear() override;

private:
    engine::Vector3 collidePoint_{0.0f};
    float timer_ = 0.0f;
    engine::Vector3 localCollideRotateAxis_{0.0f};
    float collideRotateTimer_ = 0.0f;
    engine::Vector3 localCollideSteerRotateAxis_{0.0f};
    float maxSteerRotateAngle_ = 0.0f;
};

}  // namespace game
