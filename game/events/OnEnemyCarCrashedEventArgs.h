#pragma once

#include "framework/core/ReferencePool.h"
#include "framework/event/GameEventArgs.h"
#include "game/kernel/UniqueIdGenerator.h"

namespace game {

class EnemyCarEntity;

// An enemy car has crashed; fired by the car itself.
class OnEnemyCarCrashedEventArgs final : public framework::GameEventArgs {
public:
    static int UniqueId() {
        static const int id = UniqueIdGenerator::GetUniqueId();
        return id;
    }
    int Id() const override { return UniqueId(); }

    static OnEnemyCarCrashedEventArgs* Create(game::EnemyCarEntity* enemyCarEntity) {
        auto* e = framework::ReferencePool::Acquire<OnEnemyCarCrashedEventArgs>();
        e->enemyCarEntity = enemyCarEntity;
        return e;
    }

    void Clear() override { enemyCarEntity = nullptr; }

    // The type name is qualified because the property of the same name hides it in here.
    game::EnemyCarEntity* EnemyCarEntity() const { return enemyCarEntity; }

private:
    game::EnemyCarEntity* enemyCarEntity = nullptr;
};

// The same crash as seen by the chase level, which knows whether it was the last enemy.
class OnEnemyCarCrashedDetailEventArgs final : public framework::GameEventArgs {
public:
    static int UniqueId() {
        static const int id = UniqueIdGenerator::GetUniqueId();
        return id;
    }
    int Id() const override { return UniqueId(); }

    static OnEnemyCarCrashedDetailEventArgs* Create(game::EnemyCarEntity* enemyCarEntity,
                                                    bool isLastEnemyCar) {
        auto* e = framework::ReferencePool::Acquire<OnEnemyCarCrashedDetailEventArgs>();
        e->enemyCarEntity = enemyCarEntity;
        e->isLastEnemyCar = isLastEnemyCar;
        return e;
    }

    void Clear() override { enemyCarEntity = nullptr; }

    game::EnemyCarEntity* EnemyCarEntity() const { return enemyCarEntity; }
    bool IsLastEnemyCar() const { return isLastEnemyCar; }

private:
    game::EnemyCarEntity* enemyCarEntity = nullptr;
    bool isLastEnemyCar = false;
};

}  // namespace game
