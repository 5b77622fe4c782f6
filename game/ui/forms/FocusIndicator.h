#pragma once

#include <tuple>
#include <vector>

#include "engine/assets/Record.h"
#include "engine/scene/Behaviour.h"
#include "engine/tween/Tween.h"
#include "game/kernel/LifeToken.h"

namespace engine {
class Graphic;
class RectTransform;
}  // namespace engine

namespace game {

class CarBaseEntity;

// The focus marker of a chase: after each crash it jumps onto the nearest enemy car still
// running, turning and shrinking into place, and fades out after a while. Its object is the
// marker: shown while it focuses a car, hidden otherwise. Times are game seconds.
class FocusIndicator : public engine::Behaviour {
public:
    static constexpr float kDefaultFocusDuration = 2.0f;
    static constexpr float kDefaultFadeInScale = 2.0f;
    static constexpr float kDefaultInitialRotateAngle = 45.0f;
    static constexpr float kDefaultFadeInDuration = 0.5f;
    static constexpr float kDefaultFadeOutScale = 2.0f;
    static constexpr float kDefaultFadeOutDuration = 0.5f;

    // Focuses the car that is nearest ahead of the player (or furthest behind it) among the
    // cars that have not crashed; ties go to the first in order. Hides the marker when none
    // is left.
    void FocusToNearestEnemyCar(const std::vector<CarBaseEntity*>& cars);
    // Shows the marker on car and starts its fade-in, cutting short a fade-out.
    void FocusCar(CarBaseEntity* car);
    // Hides the marker and forgets its car.
    void Hide();

    CarBaseEntity* FocusedCar() const { return focusCar; }
    float ShowingTimer() const { return showingTimer; }
    bool IsFadingOut() const { return isFadingOut; }
    engine::RectTransform* ParentTransform() const { return parentTransform; }
    engine::RectTransform* RootTransform() const { return rootTransform; }
    engine::Graphic* ArrowImage() const { return arrowImage; }
    float FocusDuration() const { return focusDuration; }

    static constexpr auto Fields() {
        using S = FocusIndicator;
        return std::make_tuple(engine::Field("parentTransform", &S::parentTransform),
                               engine::Field("rootTransform", &S::rootTransform),
                               engine::Field("arrowImage", &S::arrowImage),
                               engine::Field("focusDuration", &S::focusDuration),
                               engine::Field("fadeInScale", &S::fadeInScale),
                               engine::Field("initialRotateAngle", &S::initialRotateAngle),
                               engine::Field("fadeInDuration", &S::fadeInDuration),
                               engine::Field("fadeOutScale", &S::fadeOutScale),
                               engine::Field("fadeOutDuration", &S::fadeOutDuration));
    }

protected:
    void OnDisable() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void FadeIn();
    void FadeOut();
    void KillFades();
    CarBaseEntity* LiveCar() const;

    // The rect the marker is positioned in; rootTransform hangs from it directly.
    engine::RectTransform* parentTransform = nullptr;
    // Turned and scaled by the fades.
    engine::RectTransform* rootTransform = nullptr;
    engine::Graphic* arrowImage = nullptr;
    // Seconds the marker stays before it fades out.
    float focusDuration = kDefaultFocusDuration;
    // Scale the fade-in starts from.
    float fadeInScale = kDefaultFadeInScale;
    // Degrees about the screen axis the fade-in turns back from.
    float initialRotateAngle = kDefaultInitialRotateAngle;
    float fadeInDuration = kDefaultFadeInDuration;
    // Scale the fade-out grows to.
    float fadeOutScale = kDefaultFadeOutScale;
    float fadeOutDuration = kDefaultFadeOutDuration;

    CarBaseEntity* focusCar = nullptr;
    LifeToken::Watcher focusCarLife_;
    float showingTimer = 0.0f;
    bool isFadingOut = false;
    engine::TweenHandle fadeInTween_;
    engine::TweenHandle fadeOutTween_;

    // What a running fade drives and starts from, fixed when it starts. The tweens reach it
    // through this indicator alone, which keeps their callbacks small enough to be stored
    // without an allocation; the indicator kills its fades before it goes.
    struct Fade {
        float progress = 0.0f;
        engine::RectTransform* root = nullptr;
        engine::Graphic* arrow = nullptr;
        // Degrees about the screen axis the fade-in turns back from (0 for the fade-out).
        float angle = 0.0f;
        // Scale the fade starts from; the fade-out's start alpha and the scale it grows to.
        float startScale = 1.0f;
        float startAlpha = 1.0f;
        float endScale = 1.0f;
    };
    Fade fadeIn_;
    Fade fadeOut_;
};

}  // namespace game
