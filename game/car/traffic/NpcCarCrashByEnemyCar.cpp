/*
 * Turns a driving traffic car into a wreck and back into a plain body. Attaching strips the
 * components that would move the car before the animator starts, so the crash animation is not
 * fighting them for the pose. Detaching does not give those components back; it only stops the
 * animator and resets the body.
 */
#include "game/car/traffic/NpcCarCrashByEnemyCar.h"

#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Random.h"
#include "engine/math/Quat.h"
#include "engine/scene/Transform.h"
#include "game/car/CarControlInput.h"
#include "game/car/CarSideMovement.h"
#include "game/car/traffic/NpcCarForwardMovement.h"
#include "game/car/traffic/NpcCarFrontCarDetector.h"
#include "game/car/traffic/NpcCarStartMovementDetector.h"

namespace game {

void NpcCarCrashByEnemyCar::OnComponentAttach() {
    SpecificEntityComponentBase::OnComponentAttach();
    NpcCarEntity* car = OwnerEntityType();
    // Everything that drives the car goes, the parked car's wait for the player included, so a
    // wreck stays where it was hit.
    car->RemoveComponent(NpcCarFrontCarDetector::UniqueId());
    car->RemoveComponent(CarControlInput::UniqueId());
    car->RemoveComponent(CarSideMovement::UniqueId());
    car->RemoveComponent(NpcCarForwardMovement::UniqueId());
    car->RemoveComponent(NpcCarStartMovementDetector::UniqueId());
    engine::Animator* animator = car->Animator();
    if (animator == nullptr) {
        return;
    }
    animator->SetEnabled(true);
    const std::vector<std::string>& states = car->NpcCarSetting().CrashAnimationStateNames();
    // With three names the upper bound passed is 2, the last valid index. Without the check an
    // empty list would give -1 and index outside the vector.
    if (!states.empty()) {
        const int last = static_cast<int>(states.size()) - 1;
        animator->Play(states[static_cast<std::size_t>(engine::Random::Range(0, last))]);
    }
}

void NpcCarCrashByEnemyCar::OnComponentDetach() {
    NpcCarEntity* car = OwnerEntityType();
    // The animator stops before the body is straightened, so it cannot write its crash pose over
    // the reset.
    if (engine::Animator* animator = car->Animator()) {
        animator->SetEnabled(false);
    }
    if (engine::Transform* body = car->BodyRoot()) {
        body->SetLocalPosition(engine::Vector3(0.0f));
        body->SetLocalRotation(engine::Quat::Identity());
    }
    SpecificEntityComponentBase::OnComponentDetach();
}

}  // namespace game
