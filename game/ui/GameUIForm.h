#pragma once

#include "framework/ui/UIForm.h"

namespace game {

// The form object the manager keeps for the game's forms. Its open step does nothing: the
// form's logic opens when UISystem calls OnCustomOpen, with the caller's own user data rather
// than the request record the manager carries.
class GameUIForm : public framework::UIForm {
public:
    void OnOpen(void* userData) override;
};

}  // namespace game
