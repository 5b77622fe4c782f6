/*
 * Runs its own entry for an event when it has one and otherwise passes the event up the hierarchy.
 */
#include "game/utility/PropagateEventTrigger.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/ExecuteEvents.h"

namespace game {

bool PropagateEventTrigger::OnEvent(engine::EventTriggerType type,
                                    engine::PointerEventData& eventData) {
    if (HasEntry(type)) {
        return EventTrigger::OnEvent(type, eventData);
    }
    if (isStopAllEventPropagate) {
        return false;
    }
    // The search starts at the parent, since starting at this object could lead straight back into
    // this method.
    engine::Transform* parent = GetGameObject().GetTransform().Parent();
    if (parent == nullptr) {
        return false;
    }
    return engine::ExecuteEvents::ExecuteHierarchy(type, &parent->GetGameObject(), eventData) !=
           nullptr;
}

}  // namespace game
