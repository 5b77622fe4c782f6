#pragma once

#include "engine/async/Task.h"
#include "game/procedure/ProcedureNodeBase.h"

namespace game {

// Takes a finished level down behind the black mask: its screens close and its systems go,
// hiding their road, content, cars and camera. The content setting and scene systems stay
// for the next level, and the mask stays shown for its load.
class UnloadLevelContentBaseNode : public ProcedureNodeBase {
public:
    // The black mask's fade-in, real seconds.
    static constexpr float kFadeSeconds = 0.3f;

    void OnEnter() override;

    // Fades the mask in, then closes the screens and removes the systems. A node that has
    // been left meanwhile stops after the fade.
    virtual engine::Task<void> UnloadAsync();

    // ControlForm, CoinForm, EvaluationForm, CarIndicatorForm, in this order; a screen that
    // is not open is skipped.
    static void CloseCommonForms();
    // The content loader, the road, the car, camera and clock systems, in this order; one
    // that does not exist is skipped.
    static void RemoveCommonSystems();
};

}  // namespace game
