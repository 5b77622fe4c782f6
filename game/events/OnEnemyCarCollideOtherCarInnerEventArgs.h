/*
 * A pooled event record that hands listeners the car that was hit, as a plain pointer the record
 * does not own.
 */
#pragma once

#include "framework/core/ReferencePool.h"
#include "framework/event/GameEventArgs.h"
#include "game/kernel/UniqueIdGenerator.h"

namespace game {

class CarBaseEntity;

// An enemy car ran into another car, which its path finder then steers around.
class OnEnemyCarCollideOtherCarInnerEventArgs final : public framework::GameEventArgs {
public:
    static int UniqueId() {
        static const int id = UniqueIdGenerator::GetUniqueId();
        return id;
    }
    int Id() const override { return UniqueId(); }

    static OnEnemyCarCollideOtherCarInnerEventArgs* Create(game::CarBaseEntity* collideCar) {
        auto* e = framework::ReferencePool::Acquire<OnEnemyCarCollideOtherCarInnerEventArgs>();
        e->collideCar = collideCar;
        return e;
    }

    // Clearing the pointer keeps a pooled record from referring to a car that may since have been
    // destroyed; read CollideCar before the record is cleared.
    void Clear() override { collideCar = nullptr; }

    game::CarBaseEntity* CollideCar() const { return collideCar; }

private:
    game::CarBaseEntity* collideCar = nullptr;
};

}  // namespace game
