#pragma once

#include <tuple>

#include "engine/assets/Record.h"
#include "engine/scene/Behaviour.h"
#include "engine/tween/Tween.h"
#include "game/kernel/LifeToken.h"

namespace engine {
class CanvasGroup;
class Graphic;
class Image;
class RectTransform;
}  // namespace engine

namespace game {

class CarBaseEntity;

// The marker over one opponent on the car indicator screen: an arrow above a racing
// opponent, and above an enemy car an arrow that turns into its health bar once the car is
// near enough ahead of the player. Follows its car after every frame's updates; hides itself
// when the car's health is gone. Animations run on game time.
class Indicator : public engine::Behaviour {
public:
    static constexpr float kDefaultUpDistance = 100.0f;
    static constexpr float kDefaultHpBarChangeAnimationDuration = 0.5f;
    static constexpr float kDefaultDistanceZToPlayerCarToFadeInHpBar = 30.0f;
    static constexpr float kDefaultHpBarFadeInDuration = 1.0f;

    // Racing opponents keep the arrow and never show a bar; any other car starts with the
    // arrow and health 1.
    void SetTargetCar(CarBaseEntity* car);

    CarBaseEntity* TargetCar() const { return targetCar; }
    bool OnlyShowArrow() const { return onlyShowArrow; }
    bool IsHpBarShowing() const { return isHpBarShowing; }
    float CurrentHpBarPercent() const { return currentHpBarPercent; }
    engine::RectTransform* ParentTransform() const { return parentTransform; }
    engine::RectTransform* RootTransform() const { return rootTransform; }
    engine::Graphic* ArrowImage() const { return arrowImage; }
    engine::CanvasGroup* HpBarRootCanvasGroup() const { return hpBarRootCanvasGroup; }
    engine::Image* HpBarImage() const { return hpBarImage; }
    float UpDistance() const { return upDistance; }
    float DistanceZToPlayerCarToFadeInHpBar() const { return distanceZToPlayerCarToFadeInHpBar; }
    float HpBarFadeInDuration() const { return hpBarFadeInDuration; }
    float HpBarChangeAnimationDuration() const { return hpBarChangeAnimationDuration; }

    // The arrow may be any graphic (a glyph or an image); its colour carries its fade.
    static constexpr auto Fields() {
        using S = Indicator;
        return std::make_tuple(
            engine::Field("parentTransform", &S::parentTransform),
            engine::Field("rootTransform", &S::rootTransform),
            engine::Field("arrowImage", &S::arrowImage),
            engine::Field("hpBarRootCanvasGroup", &S::hpBarRootCanvasGroup),
            engine::Field("hpBarImage", &S::hpBarImage),
            engine::Field("upDistance", &S::upDistance),
            engine::Field("hpBarChangeAnimationDuration", &S::hpBarChangeAnimationDuration),
            engine::Field("distanceZToPlayerCarToFadeInHpBar",
                          &S::distanceZToPlayerCarToFadeInHpBar),
            engine::Field("hpBarFadeInDuration", &S::hpBarFadeInDuration));
    }

protected:
    // Shown: a white arrow and no bar yet.
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void FollowCar();
    void FadeInHpBar();
    void UpdateHpBar();
    void KillAnimations();
    // The car while it is still in the level: a car sent back to its pool or freed is gone.
    CarBaseEntity* LiveCar() const;

    // The rect the marker is positioned in; rootTransform hangs from it directly.
    engine::RectTransform* parentTransform = nullptr;
    engine::RectTransform* rootTransform = nullptr;
    engine::Graphic* arrowImage = nullptr;
    engine::CanvasGroup* hpBarRootCanvasGroup = nullptr;
    // A filled image; its fill is the health fraction.
    engine::Image* hpBarImage = nullptr;
    // Height of the marker above the car's screen point, in parentTransform's units.
    float upDistance = kDefaultUpDistance;
    // Seconds to move the bar to a new health.
    float hpBarChangeAnimationDuration = kDefaultHpBarChangeAnimationDuration;
    // World units ahead of the player within which the bar replaces the arrow.
    float distanceZToPlayerCarToFadeInHpBar = kDefaultDistanceZToPlayerCarToFadeInHpBar;
    // Seconds of the cross-fade from arrow to bar.
    float hpBarFadeInDuration = kDefaultHpBarFadeInDuration;

    CarBaseEntity* targetCar = nullptr;
    LifeToken::Watcher targetCarLife_;
    float currentHpBarPercent = 1.0f;
    bool onlyShowArrow = false;
    bool isHpBarShowing = false;
    engine::TweenHandle arrowFade_;
    engine::TweenHandle hpBarFade_;
    engine::TweenHandle hpBarChange_;
};

}  // namespace game
