/*
 * Shows a load percentage as text and as a bar fill, either at once or by counting towards it over
 * time. Both ways end in ShowProgress, which sets the number, the text and the bar together so
 * that they stay in step. Opening starts from an empty target list and 0%; closing or destroying
 * the form stops a running count.
 */
#include "game/ui/forms/LoadingForm.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/UIConfig.h"

namespace game {

int LoadingForm::FormType() const {
    return UIFormType::LoadingForm();
}

std::string LoadingForm::FormatProgress(int percent) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02d%%", percent);
    return buffer;
}

void LoadingForm::OnOpen(void* userData) {
    GameUIFormLogic::OnOpen(userData);
    // Cleared before the reset below, so the list of each opening starts with 0.
    progressTargets_.clear();
    UpdateProgress(0, 0.0f);
}

void LoadingForm::OnClose(bool isShutdown, void* userData) {
    countTween_.Kill();
    GameUIFormLogic::OnClose(isShutdown, userData);
}

void LoadingForm::OnDestroy() {
    countTween_.Kill();
    GameUIFormLogic::OnDestroy();
}

void LoadingForm::UpdateProgress(int percent, float duration) {
    percent = std::clamp(percent, 0, 100);
    progressTargets_.push_back(percent);
    countTween_.Kill();
    if (duration <= 0.0f) {
        ShowProgress(percent);
        return;
    }
    // The count starts from the number on screen: a new target of 80 that arrives while 42 is
    // showing runs on from 42.
    countTween_ = engine::Tweens::To([this] { return static_cast<float>(currentProgress_); },
                                     [this](float value) {
                                         // The default rounding mode rounds halves to even.
                                         ShowProgress(static_cast<int>(std::nearbyint(value)));
                                     },
                                     static_cast<float>(percent), duration)
                      .SetUpdate(true);
}

void LoadingForm::ShowProgress(int percent) {
    currentProgress_ = percent;
    if (progressText_ != nullptr) {
        progressText_->SetText(FormatProgress(percent));
    }
    if (progressBar_ != nullptr) {
        progressBar_->SetFillAmount(static_cast<float>(percent) / 100.0f);
    }
}

}  // namespace game
