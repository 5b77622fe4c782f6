#pragma once

#include "engine/ui/PointerEventData.h"

namespace engine {

// Every kind an event trigger can hold an entry for. The event system raises the pointer
// kinds; selection, navigation and scroll kinds exist for triggers and forwarders, which can
// be handed them through EventTrigger::OnEvent.
enum class EventTriggerType {
    PointerEnter,
    PointerExit,
    PointerDown,
    PointerUp,
    PointerClick,
    Drag,
    Drop,
    Scroll,
    UpdateSelected,
    Select,
    Deselect,
    Move,
    InitializePotentialDrag,
    BeginDrag,
    EndDrag,
    Submit,
    Cancel,
};

inline constexpr int kEventTriggerTypeCount = 17;

// "PointerDown" and so on, as written in content.
const char* EventTriggerTypeName(EventTriggerType type);

// Mix-ins for components that take pointer events. The event system finds them with
// dynamic_cast on the components of the objects it routes to, so a Behaviour simply derives
// from the ones it wants; a disabled behaviour takes none. kEventType names the kind each
// interface receives.
class IEventSystemHandler {
public:
    virtual ~IEventSystemHandler() = default;
};

class IPointerEnterHandler : public virtual IEventSystemHandler {
public:
    static constexpr EventTriggerType kEventType = EventTriggerType::PointerEnter;
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};

class IPointerExitHandler : public virtual IEventSystemHandler {
public:
    static constexpr EventTriggerType kEventType = EventTriggerType::PointerExit;
    virtual void OnPointerExit(PointerEventData& eventData) = 0;
};

class IPointerDownHandler : public virtual IEventSystemHandler {
public:
    static constexpr EventTriggerType kEventType = EventTriggerType::PointerDown;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};

class IPointerUpHandler : public virtual IEventSystemHandler {
public:
    static constexpr EventTriggerType kEventType = EventTriggerType::PointerUp;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};

class IPointerClickHandler : public virtual IEventSystemHandler {
public:
    static constexpr EventTriggerType kEventType = EventTriggerType::PointerClick;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};

class IInitializePotentialDragHandler : public virtual IEventSystemHandler {
public:
    static constexpr EventTriggerType kEventType = EventTriggerType::InitializePotentialDrag;
    virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};

class IBeginDragHandler : public virtual IEventSystemHandler {
public:
    static constexpr EventTriggerType kEventType = EventTriggerType::BeginDrag;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};

class IDragHandler : public virtual IEventSystemHandler {
public:
    static constexpr EventTriggerType kEventType = EventTriggerType::Drag;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};

class IEndDragHandler : public virtual IEventSystemHandler {
public:
    static constexpr EventTriggerType kEventType = EventTriggerType::EndDrag;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

// Released over this object while dragging something.
class IDropHandler : public virtual IEventSystemHandler {
public:
    static constexpr EventTriggerType kEventType = EventTriggerType::Drop;
    virtual void OnDrop(PointerEventData& eventData) = 0;
};

}  // namespace engine
