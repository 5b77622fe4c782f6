/*
 * Turns pointer events from the hub into a horizontal target position for the player's car. The
 * touch and drag handlers only record which pointer steers and how large the panel is; the
 * movement itself is read from that pointer in OnEntityUpdate, so several drag events within one
 * frame are not applied twice. Both sides meet in currentPointerEventData_ and
 * lastDraggingPosition_: whenever steering starts from no pointer, the position has to be set
 * along with it, otherwise the first delta would be measured from a stale point.
 */
#include "game/car/player/CarPlayerControlInput.h"

#include "engine/math/Mathf.h"
#include "engine/ui/PointerEventData.h"
#include "framework/event/EventComponent.h"
#include "game/car/PlayerCarEntity.h"
#include "game/events/PlayerTouchEvents.h"
#include "game/kernel/Framework.h"

namespace game {

void CarPlayerControlInput::OnComponentAttach() {
    CarControlInput::OnComponentAttach();
    ownerCarEntity_ = dynamic_cast<PlayerCarEntity*>(OwnerEntityType());
    Subscribe(true);
}

void CarPlayerControlInput::OnComponentDetach() {
    Subscribe(false);
    currentPointerEventData_ = nullptr;
    CarControlInput::OnComponentDetach();
}

// One routine serves attach and detach, so both cover the same three events. The handlers are
// built anew on each call, which means removal relies on two handlers made from the same method
// and object comparing equal.
void CarPlayerControlInput::Subscribe(bool subscribe) {
    framework::EventComponent* hub = Framework::EventComponent();
    if (hub == nullptr) {
        return;
    }
    using Handler = framework::EventComponent::Handler;
    // Check comes before the removal, so a detach without a matching registration passes over that
    // event.
    const auto change = [hub, subscribe](int id, const Handler& handler) {
        if (subscribe) {
            hub->Subscribe(id, handler);
        } else if (hub->Check(id, handler)) {
            hub->Unsubscribe(id, handler);
        }
    };
    change(OnPlayerTouchDownEventArgs::UniqueId(),
           Handler::Create<&CarPlayerControlInput::OnPlayerTouchDown>(this));
    change(OnPlayerTouchUpEventArgs::UniqueId(),
           Handler::Create<&CarPlayerControlInput::OnPlayerTouchUp>(this));
    change(OnPlayerDraggingEventArgs::UniqueId(),
           Handler::Create<&CarPlayerControlInput::OnPlayerDragging>(this));
}

void CarPlayerControlInput::OnPlayerTouchDown(void*, framework::GameEventArgs& e) {
    const auto& args = static_cast<const OnPlayerTouchDownEventArgs&>(e);
    if (currentPointerEventData_ != nullptr || args.PointerEventData() == nullptr) {
        return;
    }
    currentPointerEventData_ = args.PointerEventData();
    // Starting from the touch point makes the first sampled delta only what the finger has moved
    // since the touch.
    lastDraggingPosition_ = currentPointerEventData_->position;
    controlPanelSize_ = args.ControlPanelSize();
}

void CarPlayerControlInput::OnPlayerTouchUp(void*, framework::GameEventArgs& e) {
    const auto& args = static_cast<const OnPlayerTouchUpEventArgs&>(e);
    // Pointers are matched by the address of their record, so lifting another finger leaves the
    // steering one in place.
    if (args.PointerEventData() == currentPointerEventData_) {
        currentPointerEventData_ = nullptr;
    }
}

void CarPlayerControlInput::OnPlayerDragging(void*, framework::GameEventArgs& e) {
    const auto& args = static_cast<const OnPlayerDraggingEventArgs&>(e);
    if (args.PointerEventData() == nullptr) {
        return;
    }
    // Without a steering pointer there is no earlier sample to measure from, so movement made
    // before this event is not applied.
    if (currentPointerEventData_ == nullptr) {
        lastDraggingPosition_ = args.PointerEventData()->position;
    }
    // A dragging second finger takes over; its first sample is measured from where the
    // previous finger was last sampled.
    currentPointerEventData_ = args.PointerEventData();
    controlPanelSize_ = args.ControlPanelSize();
}

void CarPlayerControlInput::OnEntityUpdate(float elapseSeconds, float realElapseSeconds) {
    CarControlInput::OnEntityUpdate(elapseSeconds, realElapseSeconds);
    // Nothing is sampled while paused, so the finger's movement meanwhile lands in full in
    // the first frame after.
    if (engine::Mathf::Approximately(elapseSeconds, 0.0f) || IsPauseControl()) {
        return;
    }
    float shift = 0.0f;
    if (currentPointerEventData_ != nullptr) {
        const engine::Vector2 position = currentPointerEventData_->position;
        dragDelta_ = position - lastDraggingPosition_;
        lastDraggingPosition_ = position;
        // Screen pixels over the panel's layout units, unconverted: the tuning of
        // sideMoveDistance was done against exactly this ratio. A panel without width has no
        // share to take.
        if (ownerCarEntity_ != nullptr && controlPanelSize_.x != 0.0f) {
            const float sideMoveDistance =
                ownerCarEntity_->PlayerCarSetting().SpeedProperty().SideMoveDistance();
            // With a panel 400 wide, a delta of 100 and a sideMoveDistance of 6, the shift is 100
            // / 400 * 6 = 1.5; a drag the other way gives -1.5.
            shift = dragDelta_.x / controlPanelSize_.x * sideMoveDistance;
        }
    }
    SetControlPositionX(ControlPositionX() + shift);
}

// Also resets dragDelta_, which release and detach leave at its last value.
void CarPlayerControlInput::Clear() {
    CarControlInput::Clear();
    ownerCarEntity_ = nullptr;
    lastDraggingPosition_ = engine::Vector2(0.0f);
    currentPointerEventData_ = nullptr;
    controlPanelSize_ = engine::Vector2(0.0f);
    dragDelta_ = engine::Vector2(0.0f);
}

}  // namespace game
