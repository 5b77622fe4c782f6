/*
 * Fades a black image in and out and switches an input blocker. Both fade directions share one
 * tween handle, so a new fade replaces the running one and carries on from the image's current
 * colour. The image is enabled before a fade in and disabled only once a fade out has ended.
 */
#include "game/ui/forms/BlackForm.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "game/ui/UIConfig.h"

namespace game {

int BlackForm::FormType() const {
    return UIFormType::BlackForm();
}

void BlackForm::OnOpen(void* userData) {
    GameUIFormLogic::OnOpen(userData);
    // Each open starts with no mask and no blocker, whatever the last use left behind.
    colorTween_.Kill();
    if (blackImage_ != nullptr) {
        blackImage_->SetEnabled(false);
    }
    EnableBlock(false);
}

void BlackForm::OnClose(bool isShutdown, void* userData) {
    colorTween_.Kill();
    GameUIFormLogic::OnClose(isShutdown, userData);
}

void BlackForm::OnDestroy() {
    // The tween's setter points at the image, which goes with this object.
    colorTween_.Kill();
    GameUIFormLogic::OnDestroy();
}

void BlackForm::ShowBlackMask(float duration) {
    if (blackImage_ == nullptr) {
        return;
    }
    blackImage_->SetEnabled(true);
    if (duration <= 0.0f) {
        colorTween_.Kill();
        blackImage_->SetColor(engine::Color(0.0f, 0.0f, 0.0f, 1.0f));
        return;
    }
    FadeTo(1.0f, duration, false);
}

void BlackForm::HideBlackMask(float duration) {
    if (blackImage_ == nullptr) {
        return;
    }
    if (duration <= 0.0f) {
        // A fade still running would go on changing the image's colour after the mask was hidden.
        colorTween_.Kill();
        blackImage_->SetEnabled(false);
        return;
    }
    FadeTo(0.0f, duration, true);
}

void BlackForm::EnableBlock(bool enable) {
    if (blockGameObject_ != nullptr) {
        blockGameObject_->SetActive(enable);
    }
}

void BlackForm::FadeTo(float alpha, float duration, bool disableAtEnd) {
    // When a fade in interrupts a fade out, the old tween has to go first, or its completion would
    // disable the image that is meant to stay visible.
    colorTween_.Kill();
    engine::Image* image = blackImage_;
    colorTween_ = engine::Tweens::To([image] { return image->Color(); },
                                     [image](engine::Color color) { image->SetColor(color); },
                                     engine::Color(0.0f, 0.0f, 0.0f, alpha), duration)
                      // Real time: a fade also runs while a load or a pause holds the game clock.
                      .SetUpdate(true);
    if (disableAtEnd) {
        colorTween_.OnComplete([image] { image->SetEnabled(false); });
    }
}

}  // namespace game
