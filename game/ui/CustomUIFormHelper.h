#pragma once

#include "framework/ui/UIComponent.h"

namespace game {

// The game's UI-form manager: the framework's, with the game's instantiation. A form
// instance is parented under its group's object at scale 1 and gets a GameUIForm.
class CustomUIFormHelper : public framework::UIComponent {
protected:
    engine::GameObject* InstantiateUIForm(const engine::Template& asset,
                                          framework::UIGroup& group) override;
    // The instance's GameUIForm, added when it has none. A plain UIForm left on the asset's
    // root is not used.
    framework::UIForm* CreateUIForm(engine::GameObject& instance, framework::UIGroup& group,
                                    void* userData) override;
};

}  // namespace game
