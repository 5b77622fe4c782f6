/*
 * Turns pointer input on one touch rect into player touch events. OnInit hangs three listeners on
 * the rect's object, and each calls Fire with its own event type, which packs the pointer data
 * with the stored panel size for the hub.
 */
#include "game/ui/forms/ControlForm.h"

#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "framework/event/EventComponent.h"
#include "game/events/PlayerTouchEvents.h"
#include "game/kernel/Framework.h"
#include "game/ui/UIConfig.h"
#include "game/ui/UIUtility.h"

namespace game {

int ControlForm::FormType() const {
    return UIFormType::ControlForm();
}

void ControlForm::OnInit(void* userData) {
    GameUIFormLogic::OnInit(userData);
    // Without a touch rect no listener is added and the panel size stays 0 by 0.
    if (touchRectTransform_ == nullptr) {
        return;
    }
    controlPanelSize_ = touchRectTransform_->Rect().Size();
    engine::GameObject& touchArea = touchRectTransform_->GetGameObject();
    UIUtility::AddEventListener(
        touchArea, engine::EventTriggerType::PointerDown,
        [this](engine::PointerEventData& e) { Fire<OnPlayerTouchDownEventArgs>(e); });
    UIUtility::AddEventListener(
        touchArea, engine::EventTriggerType::PointerUp,
        [this](engine::PointerEventData& e) { Fire<OnPlayerTouchUpEventArgs>(e); });
    UIUtility::AddEventListener(
        touchArea, engine::EventTriggerType::Drag,
        [this](engine::PointerEventData& e) { Fire<OnPlayerDraggingEventArgs>(e); });
}

// The template body can stay in this source file because OnInit above is what instantiates it.
// With no hub the touch is dropped.
template <typename EventArgs>
void ControlForm::Fire(const engine::PointerEventData& eventData) {
    if (framework::EventComponent* hub = Framework::EventComponent()) {
        hub->Fire(this, EventArgs::Create(&eventData, controlPanelSize_));
    }
}

}  // namespace game
