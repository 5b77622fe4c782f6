#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/ui/CallbackList.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

class Graphic;

// A clickable control. It takes the clicks that reach its object even while it cannot be
// used, so a greyed-out button still keeps the tap from falling through to what lies behind.
class Button : public Behaviour, public IPointerClickHandler {
public:
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool interactable) { interactable_ = interactable; }
    // The graphic that shows the button (for tinting and swapping sprites); not owned.
    Graphic* TargetGraphic() const { return targetGraphic_; }
    void SetTargetGraphic(Graphic* graphic) { targetGraphic_ = graphic; }

    CallbackList<>& OnClick() { return onClick_; }

    // Interactable, active and enabled, and every canvas group above allows interaction.
    bool IsInteractable() const;

    // A left-button click while interactable invokes onClick.
    void OnPointerClick(PointerEventData& eventData) override;

private:
    bool interactable_ = true;
    Graphic* targetGraphic_ = nullptr;
    CallbackList<> onClick_;
};

}  // namespace engine
