/*
 * Takes the owner's world X as the sideways target once the base attach has run, and drops its
 * typed owner pointer on clear.
 */
#include "game/car/traffic/NpcCarControlInput.h"

#include "engine/scene/Transform.h"
#include "game/car/traffic/NpcCarEntity.h"

namespace game {

void NpcCarControlInput::OnComponentAttach() {
    CarControlInput::OnComponentAttach();
    ownerCar_ = dynamic_cast<NpcCarEntity*>(OwnerEntityType());
    SetControlPositionX(OwnerEntityType()->CachedTransform()->Position().x);
}

void NpcCarControlInput::Clear() {
    CarControlInput::Clear();
    ownerCar_ = nullptr;
}

}  // namespace game
