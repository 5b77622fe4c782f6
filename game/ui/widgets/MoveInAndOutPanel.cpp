/*
 * Slides a rect between two marker positions with one tween at a time. MoveIn and MoveOut both
 * drop the running move, raise isMoving_, turn a marker into an anchored position and hand it to
 * MoveTo, which builds the tween and keeps its handle in move_. Completion runs the caller's
 * callback and then lowers the flag.
 */
#include "game/ui/widgets/MoveInAndOutPanel.h"

#include <utility>

#include "engine/tween/TweenManager.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/widgets/UIRectUtility.h"

namespace game {

void MoveInAndOutPanel::MoveIn(Callback onComplete) {
    // Without a root nothing moves and onComplete is not called.
    if (rootTransform_ == nullptr) {
        return;
    }
    move_.Kill();
    isMoving_ = true;
    // move_ covers only the panel's own tween; this also stops tweens that other code registered
    // on the root, which would otherwise fight over its position.
    engine::TweenManager::Instance().KillTarget(rootTransform_);
    rootTransform_->SetAnchoredPosition(AnchoredPositionOf(outsidePoint_));
    MoveTo(AnchoredPositionOf(insidePoint_), moveInTime_, moveInEaseType_, std::move(onComplete));
}

void MoveInAndOutPanel::MoveOut(Callback onComplete) {
    if (rootTransform_ == nullptr) {
        return;
    }
    move_.Kill();
    isMoving_ = true;
    engine::TweenManager::Instance().KillTarget(rootTransform_);
    MoveTo(AnchoredPositionOf(outsidePoint_), moveOutTime_, moveOutEaseType_,
           std::move(onComplete));
}

engine::Vector2 MoveInAndOutPanel::AnchoredPositionOf(const engine::RectTransform* marker) const {
    engine::Vector2 anchored = rootTransform_->AnchoredPosition();
    if (marker != nullptr) {
        // The marker may sit under another parent, so its pivot goes through world space rather
        // than its anchored position being copied.
        UIRectUtility::AnchoredPositionAt(*rootTransform_,
                                          UIRectUtility::PivotWorldPosition(*marker), anchored);
    }
    return anchored;
}

void MoveInAndOutPanel::MoveTo(const engine::Vector2& target, float seconds, engine::Ease ease,
                               Callback onComplete) {
    engine::RectTransform* root = rootTransform_;
    // The tween works on Vector3, so the position is widened with z = 0 and narrowed again in the
    // setter. The completion captures this, so the tween must not outlive the panel.
    move_ =
        engine::Tweens::To([root] { return engine::Vector3(root->AnchoredPosition(), 0.0f); },
                           [root](engine::Vector3 position) {
                               root->SetAnchoredPosition(engine::Vector2(position.x, position.y));
                           },
                           engine::Vector3(target, 0.0f), seconds)
            .SetEase(ease)
            .SetTarget(root)
            .OnComplete([this, onComplete = std::move(onComplete)] {
                if (onComplete) {
                    onComplete();
                }
                isMoving_ = false;
            });
}

void MoveInAndOutPanel::OnDisable() {
    isMoving_ = false;
}

void MoveInAndOutPanel::OnDestroy() {
    // The move's setter points at the root, which goes with this object or before it.
    move_.Kill();
}

}  // namespace game
