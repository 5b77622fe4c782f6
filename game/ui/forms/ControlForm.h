#pragma once

#include <tuple>

#include "engine/math/MathTypes.h"
#include "game/ui/GameUIFormLogic.h"

namespace engine {
class RectTransform;
struct PointerEventData;
}  // namespace engine

namespace game {

// The invisible touch surface under every other screen of a level. Touches on its touch area
// become the player's touch-down, drag and touch-up events on the event hub, which start the
// race and steer the car. It lies in the lowest layer in use, so a touch that any screen above
// takes (a button, a pop-up) never gets here.
class ControlForm : public GameUIFormLogic {
public:
    int FormType() const override;

    engine::RectTransform* TouchRectTransform() const { return touchRectTransform_; }
    // The touch area's size in layout units, taken once on init; every touch event carries it.
    engine::Vector2 ControlPanelSize() const { return controlPanelSize_; }

    static constexpr auto Fields() {
        return std::tuple_cat(GameUIFormLogic::Fields(),
                              std::make_tuple(engine::Field("touchRectTransform",
                                                            &ControlForm::touchRectTransform_)));
    }

protected:
    void OnInit(void* userData) override;

private:
    // Queued, so handlers run in the hub's dispatch at the end of the framework update and may
    // change screens freely.
    template <typename EventArgs>
    void Fire(const engine::PointerEventData& eventData);

    engine::RectTransform* touchRectTransform_ = nullptr;
    engine::Vector2 controlPanelSize_{0.0f, 0.0f};
};

}  // namespace game
