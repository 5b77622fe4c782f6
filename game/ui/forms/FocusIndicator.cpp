/*
 * Points a marker at one enemy car for a limited time. A caller picks the car directly or from a
 * list; the marker then turns, shrinks and fades in, follows the car in LateUpdate, and fades out
 * once focusDuration has passed, which ends in Hide. The two fades are tweens that write the same
 * root and arrow, so starting one first kills the other. The focused car is held as a raw pointer
 * beside a life token, and the per-frame code reaches it through LiveCar.
 */
#include "game/ui/forms/FocusIndicator.h"

#include <glm/common.hpp>
#include <limits>

#include "engine/core/Time.h"
#include "engine/math/Quat.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/car/CarBaseEntity.h"
#include "game/car/LevelCarSystem.h"
#include "game/car/PlayerCarEntity.h"
#include "game/car/enemy/EnemyCarCrashHandler.h"
#include "game/ui/forms/CarIndicatorPlacement.h"

namespace game {

namespace {

void SetAlpha(engine::Graphic* graphic, float alpha) {
    if (graphic != nullptr) {
        engine::Color color = graphic->Color();
        color.a = alpha;
        graphic->SetColor(color);
    }
}

void SetPose(engine::RectTransform* root, float angle, float scale) {
    if (root != nullptr) {
        engine::Transform& transform = root->GetTransform();
        transform.SetLocalRotation(engine::Quat::Euler(engine::Vector3(0.0f, 0.0f, angle)));
        transform.SetLocalScale(engine::Vector3(scale, scale, 1.0f));
    }
}

}  // namespace

// The same playerZ is taken from every car, so the car with the lowest z wins, and a missing
// player (playerZ 0) does not change the choice. With the player at 100, cars at 105 and 90 give 5
// and -10, so the one at 90 is focused. An empty list, or one with only null or crash-handled
// cars, hides the marker.
void FocusIndicator::FocusToNearestEnemyCar(const std::vector<CarBaseEntity*>& cars) {
    const LevelCarSystem* system = LevelCarSystem::Get();
    const PlayerCarEntity* player = system != nullptr ? system->PlayerCar() : nullptr;
    const float playerZ = player != nullptr ? player->CachedTransform()->Position().z : 0.0f;
    CarBaseEntity* nearest = nullptr;
    float nearestDistance = std::numeric_limits<float>::max();
    for (CarBaseEntity* car : cars) {
        if (car == nullptr || car->ContainComponent(EnemyCarCrashHandler::UniqueId())) {
            continue;
        }
        // Signed: a car the player has overtaken is nearer than any car ahead.
        const float distance = car->CachedTransform()->Position().z - playerZ;
        // Strictly less, so of two cars at equal distance the earlier in the list is kept.
        if (distance < nearestDistance) {
            nearestDistance = distance;
            nearest = car;
        }
    }
    if (nearest != nullptr) {
        FocusCar(nearest);
    } else {
        Hide();
    }
}

void FocusIndicator::FocusCar(CarBaseEntity* car) {
    if (car == nullptr) {
        Hide();
        return;
    }
    focusCar = car;
    focusCarLife_ = car->Life();
    // A fade-out left running for the previous car would keep writing the pose and alpha, and
    // would end by hiding the new focus.
    fadeOutTween_.Kill();
    GetGameObject().SetActive(true);
    showingTimer = 0.0f;
    isFadingOut = false;
    SetAlpha(arrowImage, 1.0f);
    FadeIn();
}

void FocusIndicator::Hide() {
    focusCar = nullptr;
    focusCarLife_.reset();
    GetGameObject().SetActive(false);
}

void FocusIndicator::FadeIn() {
    fadeInTween_.Kill();
    // The start pose and zero alpha are set here so that the marker does not show its old look
    // before the tween's first step.
    SetPose(rootTransform, initialRotateAngle, fadeInScale);
    SetAlpha(arrowImage, 0.0f);
    fadeIn_ = Fade{0.0f, rootTransform, arrowImage, initialRotateAngle, fadeInScale};
    // One tween drives the turn, the shrink and the fade, so they end together.
    fadeInTween_ = engine::Tweens::To([this] { return fadeIn_.progress; },
                                      [this](float t) {
                                          fadeIn_.progress = t;
                                          // With an angle of 90 and a start scale of 2, t = 0.5
                                          // gives 45 degrees, scale 1.5 and alpha 0.5.
                                          SetPose(fadeIn_.root, glm::mix(fadeIn_.angle, 0.0f, t),
                                                  glm::mix(fadeIn_.startScale, 1.0f, t));
                                          SetAlpha(fadeIn_.arrow, t);
                                      },
                                      1.0f, fadeInDuration);
}

void FocusIndicator::FadeOut() {
    isFadingOut = true;
    KillFades();
    engine::RectTransform* root = rootTransform;
    engine::Graphic* arrow = arrowImage;
    // Scale and alpha are read from the marker as it stands, so a fade-out that cuts a fade-in
    // short carries on from there without a jump.
    const float startScale = root != nullptr ? root->GetTransform().LocalScale().x : 1.0f;
    const float startAlpha = arrow != nullptr ? arrow->Color().a : 1.0f;
    fadeOut_ = Fade{0.0f, root, arrow, 0.0f, startScale, startAlpha, fadeOutScale};
    fadeOutTween_ =
        engine::Tweens::To([this] { return fadeOut_.progress; },
                           [this](float t) {
                               fadeOut_.progress = t;
                               SetPose(fadeOut_.root, 0.0f,
                                       glm::mix(fadeOut_.startScale, fadeOut_.endScale, t));
                               SetAlpha(fadeOut_.arrow, glm::mix(fadeOut_.startAlpha, 0.0f, t));
                           },
                           1.0f, fadeOutDuration)
            .OnComplete([this] { Hide(); });
}

void FocusIndicator::KillFades() {
    fadeInTween_.Kill();
    fadeOutTween_.Kill();
}

void FocusIndicator::OnDisable() {
    // The tween callbacks capture this, so none may outlive the component.
    KillFades();
}

void FocusIndicator::OnDestroy() {
    KillFades();
}

CarBaseEntity* FocusIndicator::LiveCar() const {
    // The life token is tested before focusCar is dereferenced; the order matters because the
    // pointer may dangle once the token has expired.
    if (focusCar == nullptr || focusCarLife_.expired() || !focusCar->Available()) {
        return nullptr;
    }
    return focusCar;
}

void FocusIndicator::LateUpdate() {
    CarBaseEntity* car = LiveCar();
    if (car == nullptr) {
        return;
    }
    if (parentTransform != nullptr && rootTransform != nullptr) {
        const engine::Transform* volume = car->BodyVolumeTransform();
        const engine::Vector3 point =
            volume != nullptr ? volume->Position() : car->CachedTransform()->Position();
        PlaceMarkerAtWorldPoint(*parentTransform, *rootTransform, point, engine::Vector2(0.0f));
    }
    showingTimer += engine::Time::DeltaTime();
    // The timer stays past focusDuration during the fade-out, so without the flag each frame would
    // restart it and it would never finish.
    if (showingTimer >= focusDuration && !isFadingOut) {
        FadeOut();
    }
}

}  // namespace game
