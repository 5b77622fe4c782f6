/*
 * Turns a driving enemy car into a wreck on attach, and restores what a reused car needs on
 * detach. Attaching removes the components that steer the car and set its speed, puts a braking
 * speed stage in their place, and then starts the animation, the game-wide event and the
 * particles. The forward movement component is not removed, so it carries the wreck along at the
 * falling speed until the car stands.
 */
#include "game/car/enemy/EnemyCarCrashHandler.h"

#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Random.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "framework/event/EventComponent.h"
#include "game/car/CarControlInput.h"
#include "game/car/CarSideMovement.h"
#include "game/car/CarSteerAngleControl.h"
#include "game/car/enemy/EnemyCarBeenCollideByPlayerEffect.h"
#include "game/car/enemy/EnemyCarCollideByPlayerSteerAngleControl.h"
#include "game/car/enemy/EnemyCarForwardSpeedUpdater.h"
#include "game/car/enemy/EnemyCarPathFinder.h"
#include "game/events/OnEnemyCarCrashedEventArgs.h"
#include "game/kernel/Framework.h"

namespace game {

void EnemyCarCrashHandler::OnComponentAttach() {
    SpecificEntityComponentBase::OnComponentAttach();
    EnemyCarEntity* car = OwnerEntityType();
    const EnemyCarCrashParameter& crash = car->EnemyCarSetting().CrashParameter();
    // Points into the car's settings record, which this component does not own; detaching drops
    // the pointer.
    crashParameter_ = &crash;
    // Nothing may probe or ram a wreck.
    if (engine::BoxCollider* body = car->BodyVolumeCollider()) {
        body->SetEnabled(false);
    }
    // A running ram effect adds a normal stage and steering as it goes; the later removals in
    // this list take those away again.
    car->RemoveComponent(EnemyCarPathFinder::UniqueId());
    car->RemoveComponent(CarControlInput::UniqueId());
    car->RemoveComponent(EnemyCarBeenCollideByPlayerEffect::UniqueId());
    car->RemoveComponent(EnemyCarCollideByPlayerSteerAngleControl::UniqueId());
    car->RemoveComponent(CarSideMovement::UniqueId());
    car->RemoveComponent(CarSteerAngleControl::UniqueId());
    // The speed stages share one id, so this removes whichever stage is running. It has to go
    // before the crash stage is added under that same id.
    car->RemoveComponent(EnemyCarForwardSpeedUpdater::UniqueId());
    // Braking starts from the crash speed in the settings, not from the speed the car had a moment
    // ago.
    car->AddComponent(new EnemyCarCrashForwardSpeedUpdater(crash.ForwardSpeed()));

    if (engine::Animator* animator = car->Animator()) {
        // The animator has been off since the car's init, so it is switched on before a state is
        // played.
        animator->SetEnabled(true);
        const std::vector<std::string>& states = crash.AnimationStateNames();
        // With no states, last would be -1 and the index would fall outside the list, so the crash
        // then goes without an animation.
        if (!states.empty()) {
            const int last = static_cast<int>(states.size()) - 1;
            animator->Play(states[static_cast<std::size_t>(engine::Random::Range(0, last))]);
        }
    }
    // Fired once the driving components are gone and the crash stage is in place, so the car is
    // already a wreck when the event is raised.
    if (framework::EventComponent* hub = Framework::EventComponent()) {
        hub->Fire(this, OnEnemyCarCrashedEventArgs::Create(car));
    }
    if (engine::ParticleSystem* fx = car->CrashFx()) {
        fx->Play(true);
    }
}

void EnemyCarCrashHandler::OnComponentDetach() {
    EnemyCarEntity* car = OwnerEntityType();
    // A car being destroyed has lost its child objects, the body box among them, already.
    if (!car->GetGameObject().IsDestroying()) {
        if (engine::BoxCollider* body = car->BodyVolumeCollider()) {
            body->SetEnabled(true);
        }
        // Leaves the crash pose but keeps the animator enabled; EnemyCarEntity::OnInit switches it
        // off when the car is next initialised.
        if (engine::Animator* animator = car->Animator()) {
            animator->Play("Empty");
        }
    }
    crashParameter_ = nullptr;
    SpecificEntityComponentBase::OnComponentDetach();
}

}  // namespace game
