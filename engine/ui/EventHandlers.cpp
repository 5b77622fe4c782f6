/*
 * Maps event kinds to the text used for them in content, with a stateless switch.
 */
#include "engine/ui/EventHandlers.h"

namespace engine {

// The result points at a string literal: it stays valid for the whole run and must not be freed.
// Content uses these spellings, so renaming one here breaks the match with it.
const char* EventTriggerTypeName(EventTriggerType type) {
    // Leaving out a default label lets compilers warn when a new kind has no case.
    switch (type) {
        case EventTriggerType::PointerEnter:
            return "PointerEnter";
        case EventTriggerType::PointerExit:
            return "PointerExit";
        case EventTriggerType::PointerDown:
            return "PointerDown";
        case EventTriggerType::PointerUp:
            return "PointerUp";
        case EventTriggerType::PointerClick:
            return "PointerClick";
        case EventTriggerType::Drag:
            return "Drag";
        case EventTriggerType::Drop:
            return "Drop";
        case EventTriggerType::Scroll:
            return "Scroll";
        case EventTriggerType::UpdateSelected:
            return "UpdateSelected";
        case EventTriggerType::Select:
            return "Select";
        case EventTriggerType::Deselect:
            return "Deselect";
        case EventTriggerType::Move:
            return "Move";
        case EventTriggerType::InitializePotentialDrag:
            return "InitializePotentialDrag";
        case EventTriggerType::BeginDrag:
            return "BeginDrag";
        case EventTriggerType::EndDrag:
            return "EndDrag";
        case EventTriggerType::Submit:
            return "Submit";
        case EventTriggerType::Cancel:
            return "Cancel";
    }
    // Reached only by a value outside the enumerators, such as 17 cast to the type.
    return "?";
}

}  // namespace engine
