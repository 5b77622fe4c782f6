#pragma once

#include "engine/math/MathTypes.h"
#include "framework/core/ReferencePool.h"
#include "framework/event/GameEventArgs.h"
#include "game/kernel/UniqueIdGenerator.h"

namespace game {

class CarStaticObstacleCollideDetector;
class PlayerCarCollideOtherCarHandle;
class PlayerCarEntity;

// The collision events of the player car. They travel on entity channels and are dispatched
// inside the firing call, while the contact is still current.

// The player car hit a static obstacle; the detector holds the contact details.
class OnObstacleCollideInnerEventArgs final : public framework::GameEventArgs {
public:
    static int UniqueId() {
        static const int id = UniqueIdGenerator::GetUniqueId();
        return id;
    }
    int Id() const override { return UniqueId(); }

    static OnObstacleCollideInnerEventArgs* Create(
        game::CarStaticObstacleCollideDetector* obstacleCollideDetector) {
        auto* e = framework::ReferencePool::Acquire<OnObstacleCollideInnerEventArgs>();
        e->obstacleCollideDetector = obstacleCollideDetector;
        return e;
    }

    void Clear() override { obstacleCollideDetector = nullptr; }

    game::CarStaticObstacleCollideDetector* ObstacleCollideDetector() const {
        return obstacleCollideDetector;
    }

private:
    game::CarStaticObstacleCollideDetector* obstacleCollideDetector = nullptr;
};

// The player car hit another car; the handle holds the contact details.
class OnPlayerCollideOtherCarInnerEventArgs final : public framework::GameEventArgs {
public:
    static int UniqueId() {
        static const int id = UniqueIdGenerator::GetUniqueId();
        return id;
    }
    int Id() const override { return UniqueId(); }

    static OnPlayerCollideOtherCarInnerEventArgs* Create(
        game::PlayerCarCollideOtherCarHandle* collideOtherCarHandle) {
        auto* e = framework::ReferencePool::Acquire<OnPlayerCollideOtherCarInnerEventArgs>();
        e->collideOtherCarHandle = collideOtherCarHandle;
        return e;
    }

    void Clear() override { collideOtherCarHandle = nullptr; }

    game::PlayerCarCollideOtherCarHandle* CollideOtherCarHandle() const {
        return collideOtherCarHandle;
    }

private:
    game::PlayerCarCollideOtherCarHandle* collideOtherCarHandle = nullptr;
};

// Fired into the channel of the car the player hit, so the hit car reacts on its own.
class OnCollideByPlayerCarInnerEventArgs final : public framework::GameEventArgs {
public:
    static int UniqueId() {
        static const int id = UniqueIdGenerator::GetUniqueId();
        return id;
    }
    int Id() const override { return UniqueId(); }

    // collidePoint is the world point of contact.
    static OnCollideByPlayerCarInnerEventArgs* Create(game::PlayerCarEntity* playerCarEntity,
                                                      engine::Vector3 collidePoint) {
        auto* e = framework::ReferencePool::Acquire<OnCollideByPlayerCarInnerEventArgs>();
        e->playerCarEntity = playerCarEntity;
        e->collidePoint = collidePoint;
        return e;
    }

    void Clear() override { playerCarEntity = nullptr; }

    // The type name is qualified because the property of the same name hides it in here.
    game::PlayerCarEntity* PlayerCarEntity() const { return playerCarEntity; }
    engine::Vector3 CollidePoint() const { return collidePoint; }

private:
    game::PlayerCarEntity* playerCarEntity = nullptr;
    engine::Vector3 collidePoint{0.0f, 0.0f, 0.0f};
};

// A road obstacle slowed the player car down.
class OnCollideRoadObstacleInnerEventArgs final : public framework::GameEventArgs {
public:
    static int UniqueId() {
        static const int id = UniqueIdGenerator::GetUniqueId();
        return id;
    }
    int Id() const override { return UniqueId(); }

    static OnCollideRoadObstacleInnerEventArgs* Create() {
        return framework::ReferencePool::Acquire<OnCollideRoadObstacleInnerEventArgs>();
    }

    void Clear() override {}
};

}  // namespace game
