/*
 * Copies the path finder's target X into the inherited control position once per update, unless
 * control is paused. Attaching caches the owner as a racing car, and both the ram handler and the
 * update test that pointer before using it. A ram only starts a pause in the base class, whose own
 * update runs before the pause is tested.
 */
#include "game/car/racing/RacingNpcCarControlInput.h"

#include "engine/scene/Transform.h"
#include "game/car/racing/RacingNpcCarEntity.h"
#include "game/car/racing/RacingNpcCarPathFinder.h"
#include "game/car/racing/RacingNpcCarSetting.h"
#include "game/events/PlayerCarCollideEvents.h"

namespace game {

RacingNpcCarControlInput::EventHandler RacingNpcCarControlInput::CollideHandler() {
    return EventHandler::Create<&RacingNpcCarControlInput::OnCollideByPlayerCar>(this);
}

void RacingNpcCarControlInput::OnComponentAttach() {
    CarControlInput::OnComponentAttach();
    racingNpcCarEntity_ = dynamic_cast<game::RacingNpcCarEntity*>(OwnerEntityType());
    SetControlPositionX(OwnerEntityType()->CachedTransform()->Position().x);
    SubscribeInnerEvent(OnCollideByPlayerCarInnerEventArgs::UniqueId(), CollideHandler());
}

void RacingNpcCarControlInput::OnComponentDetach() {
    // Undone in the reverse order of attaching: the subscription goes while the base is still
    // attached, and the pointer is cleared after it.
    UnSubscribeInnerEvent(OnCollideByPlayerCarInnerEventArgs::UniqueId(), CollideHandler());
    racingNpcCarEntity_ = nullptr;
    CarControlInput::OnComponentDetach();
}

void RacingNpcCarControlInput::OnCollideByPlayerCar(void* sender, framework::GameEventArgs& e) {
    if (racingNpcCarEntity_ != nullptr) {
        PauseControl(racingNpcCarEntity_->RacingNpcCarSetting().CollideStopControlDuration());
    }
}

void RacingNpcCarControlInput::OnEntityUpdate(float elapseSeconds, float realElapseSeconds) {
    CarControlInput::OnEntityUpdate(elapseSeconds, realElapseSeconds);
    // Returning here leaves the target X untouched, so a value set during the pause is not
    // overwritten by the path finder until control resumes.
    if (racingNpcCarEntity_ == nullptr || IsPauseControl()) {
        return;
    }
    if (const auto* finder = racingNpcCarEntity_->GetComponent<RacingNpcCarPathFinder>(
            RacingNpcCarPathFinder::UniqueId())) {
        SetControlPositionX(finder->TargetPositionX());
    }
}

void RacingNpcCarControlInput::Clear() {
    CarControlInput::Clear();
    racingNpcCarEntity_ = nullptr;
}

}  // namespace game
