#pragma once

#include <cstdint>

#include "game/car/enemy/EnemyCarEntity.h"
#include "game/entity/EntityComponentPriority.h"
#include "game/entity/TypedComponentBases.h"
#include "game/kernel/UniqueIdGenerator.h"

namespace game {

class EnemyCarSpeedProperty;
class PlayerCarEntity;

// Owns an enemy car's forward speed. Every stage (start, normal, catch-up, rammed, crashed)
// shares this id, so a car holds one stage at a time and readers find it under this class.
// Stages replace each other by removing themselves and adding the next.
class EnemyCarForwardSpeedUpdater : public SpecificEntityComponentBase<EnemyCarEntity> {
public:
    static std::int32_t UniqueId() {
        static const std::int32_t id = UniqueIdGenerator::GetUniqueId();
        return id;
    }
    std::int32_t ID() const final { return UniqueId(); }
    std::int32_t Priority() const final { return EntityComponentPriority::SpeedUpdater; }

    // Units per second.
    float CurrentForwardSpeed() const { return currentForwardSpeed_; }
    void SetCurrentForwardSpeed(float value) { currentForwardSpeed_ = value; }

protected:
    EnemyCarForwardSpeedUpdater() = default;
    explicit EnemyCarForwardSpeedUpdater(float currentForwardSpeed)
        : currentForwardSpeed_(currentForwardSpeed) {}

    // The owner's speed record; only while attached.
    const EnemyCarSpeedProperty& SpeedProperty() const;
    // Enemy Z minus the player car's Z (negative with the player ahead); 0 without a player.
    float LeadOverPlayer() const;
    // The level's player car, or null.
    static PlayerCarEntity* PlayerCar();
    // Swaps this stage for next (ownership goes to the car); this stays alive until the
    // car's next pass, so finishing the caller's frame is safe.
    void ReplaceWith(EnemyCarForwardSpeedUpdater* next);

private:
    float currentForwardSpeed_ = 0.0f;
};

// The first second or so of the race: the start speed, or the player's cruising speed for an
// enemy already far ahead.
class EnemyCarStartForwardSpeedUpdater : public EnemyCarForwardSpeedUpdater {
public:
    void OnComponentAttach() override;
    void OnEntityUpdate(float elapseSeconds, float realElapseSeconds) override;

private:
    float timer_ = 0.0f;
};

// Fleeing: the farther ahead of the player, the faster, between the min and max speeds; when
// the player draws level the car surges away.
class EnemyCarNormalForwardSpeedUpdater : public EnemyCarForwardSpeedUpdater {
public:
    EnemyCarNormalForwardSpeedUpdater() = default;
    explicit EnemyCarNormalForwardSpeedUpdater(float currentForwardSpeed)
        : EnemyCarForwardSpeedUpdater(currentForwardSpeed) {}

    void OnEntityUpdate(float elapseSeconds, float realElapseSeconds) override;
};

// The surge when the player draws level: from the catch-up speed back to the min speed over
// its duration, without looking at the player; then fleeing again.
class EnemyCarCatchUpForwardSpeedUpdater : public EnemyCarForwardSpeedUpdater {
public:
    explicit EnemyCarCatchUpForwardSpeedUpdater(float currentForwardSpeed)
        : EnemyCarForwardSpeedUpdater(currentForwardSpeed) {}

    // Seconds left of the surge.
    float BoostTimer() const { return boostTimer_; }

    void OnComponentAttach() override;
    void OnEntityUpdate(float elapseSeconds, float realElapseSeconds) override;

private:
    float boostTimer_ = 0.0f;
};

// While a ram's effect lasts: the chase peak speed falling back to the min speed along the
// ram's speed curve.
class EnemyCarBeenCollideForwardSpeedUpdater : public EnemyCarForwardSpeedUpdater {
public:
    void OnComponentAttach() override;
    void OnEntityUpdate(float elapseSeconds, float realElapseSeconds) override;

private:
    float timer_ = 0.0f;
    float normalSpeed_ = 0.0f;
    float maxSpeed_ = 0.0f;
};

// After the crash: brakes linearly to a standstill in the crash's stop duration.
class EnemyCarCrashForwardSpeedUpdater : public EnemyCarForwardSpeedUpdater {
public:
    explicit EnemyCarCrashForwardSpeedUpdater(float currentForwardSpeed)
        : EnemyCarForwardSpeedUpdater(currentForwardSpeed) {}

    // Units per second squared, fixed when it attaches.
    float DecelerateSpeed() const { return decelerateSpeed_; }

    void OnComponentAttach() override;
    void OnEntityUpdate(float elapseSeconds, float realElapseSeconds) override;

private:
    float decelerateSpeed_ = 0.0f;
};

}  // namespace game
