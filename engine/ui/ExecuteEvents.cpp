/*
 * Turns an event kind known only at run time into the handler interface it belongs to, then leaves
 * the work to the templates in the header. The three overloads taking an EventTriggerType share
 * one switch, which calls their lambda with the interface as template argument and its member
 * function as value. Each overload sets its failure result beforehand, and that result stands when
 * the switch finds no interface. The templates come back here for the test of who may take events
 * and for logging what a handler throws.
 */
#include "engine/ui/ExecuteEvents.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/scene/Behaviour.h"

namespace engine {
namespace {

// Runs call with the handler interface and member function of the kind; false for kinds
// that have none.
template <typename Call>
bool WithHandlerOf(EventTriggerType type, Call&& call) {
    switch (type) {
        case EventTriggerType::PointerEnter:
            call.template operator()<IPointerEnterHandler>(&IPointerEnterHandler::OnPointerEnter);
            return true;
        case EventTriggerType::PointerExit:
            call.template operator()<IPointerExitHandler>(&IPointerExitHandler::OnPointerExit);
            return true;
        case EventTriggerType::PointerDown:
            call.template operator()<IPointerDownHandler>(&IPointerDownHandler::OnPointerDown);
            return true;
        case EventTriggerType::PointerUp:
            call.template operator()<IPointerUpHandler>(&IPointerUpHandler::OnPointerUp);
            return true;
        case EventTriggerType::PointerClick:
            call.template operator()<IPointerClickHandler>(&IPointerClickHandler::OnPointerClick);
            return true;
        case EventTriggerType::InitializePotentialDrag:
            call.template operator()<IInitializePotentialDragHandler>(
                &IInitializePotentialDragHandler::OnInitializePotentialDrag);
            return true;
        case EventTriggerType::BeginDrag:
            call.template operator()<IBeginDragHandler>(&IBeginDragHandler::OnBeginDrag);
            return true;
        case EventTriggerType::Drag:
            call.template operator()<IDragHandler>(&IDragHandler::OnDrag);
            return true;
        case EventTriggerType::EndDrag:
            call.template operator()<IEndDragHandler>(&IEndDragHandler::OnEndDrag);
            return true;
        case EventTriggerType::Drop:
            call.template operator()<IDropHandler>(&IDropHandler::OnDrop);
            return true;
        // These kinds have no interface to pass on, so call never runs and the caller keeps the
        // false or nullptr it started with.
        case EventTriggerType::Scroll:
        case EventTriggerType::UpdateSelected:
        case EventTriggerType::Select:
        case EventTriggerType::Deselect:
        case EventTriggerType::Move:
        case EventTriggerType::Submit:
        case EventTriggerType::Cancel:
            break;
    }
    return false;
}

}  // namespace

// Execute asks this twice per handler, once while collecting and again right before the call, so
// the answer must reflect the state at that moment.
bool ExecuteEvents::IsActiveHandler(const Component& component) {
    // Tested before the active state, so a component that is being destroyed gets no event even if
    // its object is still active.
    if (component.IsDestroying()) {
        return false;
    }
    // A Behaviour has its own enabled state as well; for other components the object's active
    // state alone decides.
    if (const auto* behaviour = dynamic_cast<const Behaviour*>(&component)) {
        return behaviour->IsActiveAndEnabled();
    }
    return component.GetGameObject().ActiveInHierarchy();
}

bool ExecuteEvents::Execute(EventTriggerType type, GameObject* target, PointerEventData& data) {
    bool handled = false;
    // Handler appears only as an explicit template argument, and naming it in the inner call
    // selects the header's template instead of this overload again.
    WithHandlerOf(type, [&]<typename Handler>(auto method) {
        handled = Execute<Handler>(target, data, method);
    });
    return handled;
}

GameObject* ExecuteEvents::GetEventHandler(EventTriggerType type, GameObject* start) {
    GameObject* handler = nullptr;
    // The search needs just the interface type, so the member function goes unnamed and no handler
    // is called.
    WithHandlerOf(type, [&]<typename Handler>(auto) { handler = GetEventHandler<Handler>(start); });
    return handler;
}

GameObject* ExecuteEvents::ExecuteHierarchy(EventTriggerType type, GameObject* start,
                                            PointerEventData& data) {
    GameObject* handler = nullptr;
    // The object comes back even if its handler threw, since Execute catches and logs that.
    WithHandlerOf(type, [&]<typename Handler>(auto method) {
        handler = ExecuteHierarchy<Handler>(start, data, method);
    });
    return handler;
}

void ExecuteEvents::ReportHandlerError(const GameObject& target, EventTriggerType type,
                                       const char* message) {
    // A null message means the thrown object was not a std::exception, so there is no text to add.
    // With the message "bad index" on an object called Play, the line ends in "handler of 'Play':
    // bad index".
    std::string line = std::string(message != nullptr ? "exception" : "unknown exception") +
                       " in the " + EventTriggerTypeName(type) + " handler of '" + target.Name() +
                       "'";
    if (message != nullptr) {
        line += std::string(": ") + message;
    }
    Log::Error(line);
}

}  // namespace engine
