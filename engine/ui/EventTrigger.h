#pragma once

#include <functional>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/ui/CallbackList.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

// Runs callbacks per pointer event kind on its object. It implements every handler
// interface, so it takes every pointer event that reaches its object, also the kinds it has
// no entry for: the event stops here either way. A subclass that wants unhandled kinds to go
// on to the parent overrides OnEvent.
class EventTrigger : public Behaviour,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IInitializePotentialDragHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public IDropHandler {
public:
    using Callback = std::function<void(PointerEventData&)>;

    struct Entry {
        EventTriggerType eventID = EventTriggerType::PointerClick;
        CallbackList<PointerEventData&> callback;
    };

    std::vector<Entry>& Triggers() { return triggers_; }
    const std::vector<Entry>& Triggers() const { return triggers_; }
    // Appends an entry of that kind holding the one callback.
    void AddListener(EventTriggerType type, Callback callback);
    // Drops every entry.
    void RemoveAllListeners() { triggers_.clear(); }
    bool HasEntry(EventTriggerType type) const;

    // Runs the callbacks of every entry of that kind, in entry order; true when there was such
    // an entry. Every handler below comes through here.
    virtual bool OnEvent(EventTriggerType type, PointerEventData& eventData);

    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerClick(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnDrop(PointerEventData& eventData) override;

private:
    std::vector<Entry> triggers_;
};

}  // namespace engine
