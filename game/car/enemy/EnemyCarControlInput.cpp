/*
 * Copies the lane position chosen by the path finder into the control target that the base class
 * holds. The base update runs first, so the path finder's value is the one that stands at the end.
 * The copy is skipped while the ram effect is on the car.
 */
#include "game/car/enemy/EnemyCarControlInput.h"

#include "game/car/enemy/EnemyCarBeenCollideByPlayerEffect.h"
#include "game/car/enemy/EnemyCarEntity.h"
#include "game/car/enemy/EnemyCarPathFinderCommonProperty.h"

namespace game {

void EnemyCarControlInput::OnComponentAttach() {
    CarControlInput::OnComponentAttach();
    // The base accepts other kinds of car, so the cast may give null; OnEntityUpdate checks for
    // that each frame.
    ownerCarEntity_ = dynamic_cast<EnemyCarEntity*>(OwnerEntityType());
}

void EnemyCarControlInput::OnEntityUpdate(float elapseSeconds, float realElapseSeconds) {
    CarControlInput::OnEntityUpdate(elapseSeconds, realElapseSeconds);
    if (ownerCarEntity_ == nullptr ||
        ownerCarEntity_->ContainComponent(EnemyCarBeenCollideByPlayerEffect::UniqueId())) {
        return;
    }
    if (const auto* common = ownerCarEntity_->GetComponent<EnemyCarPathFinderCommonProperty>(
            EnemyCarPathFinderCommonProperty::UniqueId())) {
        SetControlPositionX(common->TargetPositionX());
    }
}

void EnemyCarControlInput::Clear() {
    CarControlInput::Clear();
    ownerCarEntity_ = nullptr;
}

}  // namespace game
