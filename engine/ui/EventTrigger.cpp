/*
 * Routes pointer events to callbacks stored in a list of entries, each tagged with one event kind.
 * The handler overrides all funnel into OnEvent, which gathers the callbacks of the matching
 * entries and then runs them.
 */
#include "engine/ui/EventTrigger.h"

#include <algorithm>

namespace engine {

// Each call appends a new entry, even for a kind already listed, so two calls for Drag leave two
// entries and OnEvent collects from both.
void EventTrigger::AddListener(EventTriggerType type, Callback callback) {
    Entry entry;
    entry.eventID = type;
    entry.callback.AddListener(std::move(callback));
    triggers_.push_back(std::move(entry));
}

bool EventTrigger::HasEntry(EventTriggerType type) const {
    return std::any_of(triggers_.begin(), triggers_.end(),
                       [type](const Entry& entry) { return entry.eventID == type; });
}

bool EventTrigger::OnEvent(EventTriggerType type, PointerEventData& eventData) {
    // Collected first: a callback may add or remove entries of this very trigger.
    CallbackList<PointerEventData&>::Snapshot matching;
    // Tells whether an entry of this kind exists, not whether a callback ran: an entry without
    // listeners still gives true.
    bool found = false;
    for (const Entry& entry : triggers_) {
        if (entry.eventID == type) {
            entry.callback.Collect(matching);
            found = true;
        }
    }
    // Runs after the loop because a callback that grows triggers_ could reallocate it and
    // invalidate the iteration.
    matching.Invoke(eventData);
    return found;
}

// This and the overrides below drop OnEvent's result. Kinds without an override, such as Scroll or
// Submit, reach their entries through a direct OnEvent call.
void EventTrigger::OnPointerEnter(PointerEventData& eventData) {
    OnEvent(EventTriggerType::PointerEnter, eventData);
}
void EventTrigger::OnPointerExit(PointerEventData& eventData) {
    OnEvent(EventTriggerType::PointerExit, eventData);
}
void EventTrigger::OnPointerDown(PointerEventData& eventData) {
    OnEvent(EventTriggerType::PointerDown, eventData);
}
void EventTrigger::OnPointerUp(PointerEventData& eventData) {
    OnEvent(EventTriggerType::PointerUp, eventData);
}
void EventTrigger::OnPointerClick(PointerEventData& eventData) {
    OnEvent(EventTriggerType::PointerClick, eventData);
}
void EventTrigger::OnInitializePotentialDrag(PointerEventData& eventData) {
    OnEvent(EventTriggerType::InitializePotentialDrag, eventData);
}
void EventTrigger::OnBeginDrag(PointerEventData& eventData) {
    OnEvent(EventTriggerType::BeginDrag, eventData);
}
void EventTrigger::OnDrag(PointerEventData& eventData) {
    OnEvent(EventTriggerType::Drag, eventData);
}
void EventTrigger::OnEndDrag(PointerEventData& eventData) {
    OnEvent(EventTriggerType::EndDrag, eventData);
}
void EventTrigger::OnDrop(PointerEventData& eventData) {
    OnEvent(EventTriggerType::Drop, eventData);
}

}  // namespace engine
