#pragma once

#include <tuple>

#include "engine/tween/Tween.h"
#include "game/ui/GameUIFormLogic.h"

namespace engine {
class CanvasGroup;
class RectTransform;
}  // namespace engine

namespace game {

// The hint shown while a level waits in slow motion for the first touch: an icon over the
// player's car that says how to steer. It takes no touches itself, so the first touch goes
// through to the control screen, whose touch-down makes the racing node fade this hint out.
class ControlTutorialForm : public GameUIFormLogic {
public:
    static constexpr float kDefaultCloseFadeOutDuration = 0.5f;

    int FormType() const override;

    // Fades the hint out over closeFadeOutDuration seconds of game time, then closes the form.
    // Called again while fading, it fades on from where the first call got to.
    void CloseAnimation();

    engine::CanvasGroup* RootCanvasGroup() const { return rootCanvasGroup_; }
    float CloseFadeOutDuration() const { return closeFadeOutDuration_; }
    engine::RectTransform* CarIcon() const { return carIcon_; }

    static constexpr auto Fields() {
        using S = ControlTutorialForm;
        return std::tuple_cat(
            GameUIFormLogic::Fields(),
            std::make_tuple(engine::Field("rootCanvasGroup", &S::rootCanvasGroup_),
                            engine::Field("closeFadeOutDuration", &S::closeFadeOutDuration_),
                            engine::Field("carIcon", &S::carIcon_)));
    }

protected:
    void OnOpen(void* userData) override;
    void OnClose(bool isShutdown, void* userData) override;
    void OnDestroy() override;

private:
    // Puts the icon where the player's car shows on screen. Done on every open rather than
    // once: the form manager reuses the instance from level to level.
    void PlaceCarIcon();

    engine::CanvasGroup* rootCanvasGroup_ = nullptr;
    float closeFadeOutDuration_ = kDefaultCloseFadeOutDuration;
    engine::RectTransform* carIcon_ = nullptr;
    engine::TweenHandle fade_;
};

}  // namespace game
