#pragma once

#include <cstdint>

#include "engine/math/MathTypes.h"
#include "framework/event/GameEventArgs.h"
#include "game/car/ICarCollideEffect.h"
#include "game/entity/EntityComponentPriority.h"
#include "game/entity/TypedComponentBases.h"
#include "game/kernel/UniqueIdGenerator.h"

namespace engine {
class ParticleSystem;
}

namespace game {

// Plays the car's collision burst where it hits something: at the static obstacle contact of
// OnObstacleCollideInnerEventArgs and at the car contact of
// OnPlayerCollideOtherCarInnerEventArgs. A car without a burst has nothing to play, so the
// component removes itself when it attaches; detaching stops the burst and clears it.
class CarCollideFxPlayer : public SpecificInterfaceComponentBase<ICarCollideEffect> {
public:
    static std::int32_t UniqueId() {
        static const std::int32_t id = UniqueIdGenerator::GetUniqueId();
        return id;
    }
    std::int32_t ID() const override { return UniqueId(); }
    std::int32_t Priority() const override { return EntityComponentPriority::Common; }

    // The owner's burst, kept from attach; null once the component has removed itself.
    engine::ParticleSystem* CollideFx() const { return collideFx; }

    void OnComponentAttach() override;
    void OnComponentDetach() override;

private:
    void OnObstacleCollide(void* sender, framework::GameEventArgs& e);
    void OnPlayerCollideOtherCar(void* sender, framework::GameEventArgs& e);
    EventHandler ObstacleCollideHandler();
    EventHandler PlayerCollideOtherCarHandler();
    void PlayAt(const engine::Vector3& point);

    engine::ParticleSystem* collideFx = nullptr;
};

}  // namespace game
