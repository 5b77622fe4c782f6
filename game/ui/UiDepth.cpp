/*
 * Registers the UI layers as form manager groups, from Lowest through MaxDepthValue, both
 * included.
 */
#include "game/ui/UiDepth.h"

#include "framework/ui/UIComponent.h"

namespace game {

void UiDepth::AddUIGroups(framework::UIComponent& uiComponent) {
    for (int depth = Lowest; depth <= MaxDepthValue; ++depth) {
        uiComponent.AddUIGroup(GroupName(depth), depth);
    }
}

}  // namespace game
