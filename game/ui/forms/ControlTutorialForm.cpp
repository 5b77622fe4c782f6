/*
 * Places the steering hint over the player's car on open and fades it out on request.
 * CloseAnimation runs the alpha down to 0 and closes the form when the tween completes. Open,
 * close and destroy each kill fade_, so a running fade can't reach into the next showing.
 */
#include "game/ui/forms/ControlTutorialForm.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/camera/GameMainCamera.h"
#include "game/car/LevelCarSystem.h"
#include "game/car/PlayerCarEntity.h"
#include "game/ui/UIConfig.h"
#include "game/utility/CommonUtility.h"

namespace game {

int ControlTutorialForm::FormType() const {
    return UIFormType::ControlTutorialForm();
}

void ControlTutorialForm::CloseAnimation() {
    fade_.Kill();
    engine::CanvasGroup* group = rootCanvasGroup_;
    // With no group to fade, the form closes at once.
    if (group == nullptr) {
        CloseSelf();
        return;
    }
    // The fade starts at the current alpha but takes the full duration: a second call at alpha 0.4
    // needs another 0.5 seconds by default.
    fade_ = engine::Tweens::To([group] { return group->Alpha(); },
                               [group](float alpha) { group->SetAlpha(alpha); }, 0.0f,
                               closeFadeOutDuration_)
                .OnComplete([this] { CloseSelf(); });
}

void ControlTutorialForm::OnOpen(void* userData) {
    GameUIFormLogic::OnOpen(userData);
    fade_.Kill();
    // A finished fade leaves the alpha at 0, and a reused instance would open invisible without
    // this.
    if (rootCanvasGroup_ != nullptr) {
        rootCanvasGroup_->SetAlpha(1.0f);
    }
    PlaceCarIcon();
}

void ControlTutorialForm::OnClose(bool isShutdown, void* userData) {
    fade_.Kill();
    GameUIFormLogic::OnClose(isShutdown, userData);
}

void ControlTutorialForm::OnDestroy() {
    fade_.Kill();
    GameUIFormLogic::OnDestroy();
}

void ControlTutorialForm::PlaceCarIcon() {
    const LevelCarSystem* cars = LevelCarSystem::Get();
    const PlayerCarEntity* car = cars != nullptr ? cars->PlayerCar() : nullptr;
    const engine::RectTransform* parent = carIcon_ != nullptr ? carIcon_->ParentRect() : nullptr;
    // Without a level on screen the icon keeps the place its layout gives it.
    if (car == nullptr || parent == nullptr || GameMainCamera::Current() == nullptr) {
        return;
    }
    engine::Vector2 localPoint;
    if (!CommonUtility::WorldPointToLocalPointInRectangle(*parent, car->GetTransform().Position(),
                                                          localPoint)) {
        return;
    }
    // The point is in the parent's rect space; the icon's pivot hangs from its anchor point.
    const engine::Rect parentRect = parent->Rect();
    // With anchors at 0 and 1 and a pivot of 0.5, a parent 200 wide starting at 0 gives 0 + 200 *
    // (0 + 1 * 0.5) = 100.
    const engine::Vector2 anchorPoint =
        parentRect.Position() +
        parentRect.Size() * (carIcon_->AnchorMin() +
                             (carIcon_->AnchorMax() - carIcon_->AnchorMin()) * carIcon_->Pivot());
    carIcon_->SetAnchoredPosition(localPoint - anchorPoint);
}

}  // namespace game
