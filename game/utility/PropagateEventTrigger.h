#pragma once

#include "engine/ui/EventTrigger.h"

namespace game {

// An event trigger that handles only the kinds it has entries for and hands every other
// pointer event on to the nearest handler above it, so a list item can take clicks while a
// drag still reaches the scroll view behind it.
class PropagateEventTrigger : public engine::EventTrigger {
public:
    // Swallows unhandled kinds as a plain event trigger would.
    bool isStopAllEventPropagate = false;

    // True when this trigger or a handler above it took the event.
    bool OnEvent(engine::EventTriggerType type, engine::PointerEventData& eventData) override;
};

}  // namespace game
