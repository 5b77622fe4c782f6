/*
 * Passes a left click on to the listeners only while the button's own flag, its active state and
 * the canvas groups over it allow it.
 */
#include "engine/ui/Button.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

bool Button::IsInteractable() const {
    return interactable_ && IsActiveAndEnabled() &&
           CanvasGroup::EffectiveInteractable(GetGameObject());
}

void Button::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left || !IsInteractable()) {
        return;
    }
    onClick_.Invoke();
}

}  // namespace engine
