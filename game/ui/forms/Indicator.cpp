/*
 * Keeps a marker placed over a target car and shows the car's health on a bar. SetTargetCar
 * chooses the car; from then on LateUpdate checks that it is still alive, moves the marker, swaps
 * the arrow for the bar once the car is near enough to the player, and animates the bar when the
 * health changes. Racing cars keep the arrow and skip the health part.
 */
#include "game/ui/forms/Indicator.h"

#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/car/CarBaseEntity.h"
#include "game/car/LevelCarSystem.h"
#include "game/car/PlayerCarEntity.h"
#include "game/car/enemy/EnemyCarHealth.h"
#include "game/car/racing/RacingNpcCarEntity.h"
#include "game/ui/forms/CarIndicatorPlacement.h"

namespace game {

namespace {

// Health fractions closer than this are the same on a bar a few hundred units wide.
constexpr float kHpPercentTolerance = 1e-5f;

void SetAlpha(engine::Graphic* graphic, float alpha) {
    if (graphic != nullptr) {
        engine::Color color = graphic->Color();
        color.a = alpha;
        graphic->SetColor(color);
    }
}

}  // namespace

void Indicator::SetTargetCar(CarBaseEntity* car) {
    targetCar = car;
    // The watcher lets LiveCar notice that the car is gone without touching the raw pointer.
    targetCarLife_ = car != nullptr ? car->Life() : LifeToken::Watcher();
    currentHpBarPercent = 1.0f;
    isHpBarShowing = false;
    // The cast of a null car gives null, so clearing the target also clears this flag.
    onlyShowArrow = dynamic_cast<RacingNpcCarEntity*>(car) != nullptr;
    if (onlyShowArrow) {
        if (hpBarImage != nullptr) {
            hpBarImage->SetEnabled(false);
        }
        if (arrowImage != nullptr) {
            arrowImage->SetEnabled(true);
        }
        SetAlpha(arrowImage, 1.0f);
    }
}

void Indicator::OnEnable() {
    if (arrowImage != nullptr) {
        arrowImage->SetColor(engine::Color::White());
    }
    if (hpBarRootCanvasGroup != nullptr) {
        hpBarRootCanvasGroup->SetAlpha(0.0f);
    }
}

void Indicator::OnDisable() {
    KillAnimations();
}

void Indicator::OnDestroy() {
    // The tweens write into graphics of this marker, which go with it.
    KillAnimations();
}

void Indicator::KillAnimations() {
    arrowFade_.Kill();
    hpBarFade_.Kill();
    hpBarChange_.Kill();
}

CarBaseEntity* Indicator::LiveCar() const {
    // The order matters: the watcher must be asked before Available() is called, as an expired car
    // may no longer be dereferenced.
    if (targetCar == nullptr || targetCarLife_.expired() || !targetCar->Available()) {
        return nullptr;
    }
    return targetCar;
}

void Indicator::LateUpdate() {
    CarBaseEntity* car = LiveCar();
    if (car == nullptr) {
        return;
    }
    // FollowCar and UpdateHpBar use targetCar without checking it, so they may run only after
    // LiveCar has returned a car.
    FollowCar();
    if (onlyShowArrow) {
        return;
    }
    if (!isHpBarShowing) {
        const LevelCarSystem* cars = LevelCarSystem::Get();
        const PlayerCarEntity* player = cars != nullptr ? cars->PlayerCar() : nullptr;
        // The difference is signed, so a car level with the player or behind it also qualifies.
        // With a limit of 50 and the player at z 80, cars at 130 and at 70 both pass, one at 131
        // does not.
        if (player != nullptr &&
            car->CachedTransform()->Position().z - player->CachedTransform()->Position().z <=
                distanceZToPlayerCarToFadeInHpBar) {
            FadeInHpBar();
        }
    }
    UpdateHpBar();
}

void Indicator::FollowCar() {
    if (parentTransform == nullptr || rootTransform == nullptr) {
        return;
    }
    const MarkerPlacement placement = PlaceMarkerAtWorldPoint(
        *parentTransform, *rootTransform, targetCar->CachedTransform()->Position(),
        engine::Vector2(0.0f, upDistance));
    // A car behind the camera has no place on screen; its marker waits hidden.
    if (placement != MarkerPlacement::NoCamera) {
        engine::GameObject& root = rootTransform->GetGameObject();
        const bool onScreen = placement == MarkerPlacement::Placed;
        // The marker's own object is left active here, since switching it off would also stop the
        // LateUpdate that has to show it again.
        if (root.ActiveSelf() != onScreen && &root != &GetGameObject()) {
            root.SetActive(onScreen);
        }
    }
}

void Indicator::FadeInHpBar() {
    // Set first and even when a graphic is missing, so LateUpdate starts this cross-fade once per
    // target. The bar then stays, also if the car pulls away again.
    isHpBarShowing = true;
    if (engine::Graphic* arrow = arrowImage) {
        arrowFade_.Kill();
        arrowFade_ = engine::Tweens::To([arrow] { return arrow->Color().a; },
                                        [arrow](float alpha) { SetAlpha(arrow, alpha); }, 0.0f,
                                        hpBarFadeInDuration);
    }
    if (engine::CanvasGroup* group = hpBarRootCanvasGroup) {
        hpBarFade_.Kill();
        hpBarFade_ = engine::Tweens::To([group] { return group->Alpha(); },
                                        [group](float alpha) { group->SetAlpha(alpha); }, 1.0f,
                                        hpBarFadeInDuration);
    }
}

void Indicator::UpdateHpBar() {
    const auto* health = targetCar->GetComponent<EnemyCarHealth>(EnemyCarHealth::UniqueId());
    if (health == nullptr) {
        return;
    }
    const float percent = health->HealthPercent();
    // Compares with the last target value and not with the bar's moving fill; otherwise a running
    // animation would be restarted each frame.
    if (std::fabs(percent - currentHpBarPercent) <= kHpPercentTolerance) {
        return;
    }
    if (percent <= 0.0f) {
        // A wreck needs no marker; it stays hidden until the screen closes.
        GetGameObject().SetActive(false);
        return;
    }
    currentHpBarPercent = percent;
    // The next animation starts from the fill reached so far. If the bar is at 0.9 on its way to
    // 0.75 when health drops to 0.5, it runs from 0.9 to 0.5 without a jump.
    hpBarChange_.Kill();
    if (engine::Image* bar = hpBarImage) {
        hpBarChange_ = engine::Tweens::To([bar] { return bar->FillAmount(); },
                                          [bar](float fill) { bar->SetFillAmount(fill); }, percent,
                                          hpBarChangeAnimationDuration);
    }
}

}  // namespace game
