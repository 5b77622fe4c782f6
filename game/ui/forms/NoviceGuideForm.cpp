/*
 * Leads the player to a Boost upgrade on the home screen. On opening, the form moves its own card
 * over the home screen's Boost card, starts an endless hand motion and fills in level and price
 * from the game data. A tap spends no coins here: it sets the guide flag, hands the purchase to
 * the home screen's card and closes the form. Places are compared as world positions of pivots,
 * which do not depend on the parent of either rect.
 */
#include "game/ui/forms/NoviceGuideForm.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/data/GameDataSystem.h"
#include "game/ui/UIConfig.h"
#include "game/ui/UIUtility.h"
#include "game/ui/forms/HomeForm.h"
#include "game/ui/forms/PlayerPropertyUpgradeButton.h"
#include "game/ui/widgets/UIRectUtility.h"

namespace game {
namespace {

engine::RectTransform* RectOf(const engine::Component* component) {
    return component != nullptr ? component->GetGameObject().GetComponent<engine::RectTransform>()
                                : nullptr;
}

}  // namespace

int NoviceGuideForm::FormType() const {
    return UIFormType::NoviceGuideForm();
}

void NoviceGuideForm::OnInit(void* userData) {
    GameUIFormLogic::OnInit(userData);
    // The flag keeps a repeated init from adding a second listener, with which one tap would try
    // to buy twice.
    if (guideBoostUpgradeButton_ != nullptr && !tapRegistered_) {
        tapRegistered_ = true;
        guideBoostUpgradeButton_->OnClick().AddListener([this] { OnClickGuideButton(); });
    }
}

void NoviceGuideForm::OnOpen(void* userData) {
    GameUIFormLogic::OnOpen(userData);
    if (guideBoostUpgradeButton_ != nullptr) {
        guideBoostUpgradeButton_->GetGameObject().SetActive(true);
        guideBoostUpgradeButton_->SetEnabled(true);
    }
    CoverHomeBoostButton();
    StartHandMotion();
    RefreshBaseInfos();
}

// Brings pivot to pivot with the first Boost card found; sizes are not adjusted here. Without a
// home form or a Boost card the guide's card stays where it is.
void NoviceGuideForm::CoverHomeBoostButton() {
    engine::RectTransform* guideCard = RectOf(guideBoostUpgradeButton_);
    const auto* home = UIUtility::GetForm<HomeForm>(UIFormType::HomeForm());
    if (guideCard == nullptr || home == nullptr) {
        return;
    }
    for (const PlayerPropertyUpgradeButton* button : home->UpgradeButtons()) {
        if (button != nullptr && button->PropertyType() == PlayerPropertyType::Boost) {
            if (const engine::RectTransform* card = RectOf(button)) {
                UIRectUtility::SetPivotWorldPosition(*guideCard,
                                                     UIRectUtility::PivotWorldPosition(*card));
            }
            return;
        }
    }
}

void NoviceGuideForm::StartHandMotion() {
    handMotion_.Kill();
    engine::RectTransform* hand = guideIconRootTransform_;
    if (hand == nullptr || guideIconUpTransform_ == nullptr ||
        guideIconBottomTransform_ == nullptr) {
        return;
    }
    // Both ends begin as the hand's own position and are then handed over to receive the two
    // markers' places in the hand's anchored coordinates.
    engine::Vector2 up = hand->AnchoredPosition();
    engine::Vector2 bottom = up;
    UIRectUtility::AnchoredPositionAt(
        *hand, UIRectUtility::PivotWorldPosition(*guideIconUpTransform_), up);
    UIRectUtility::AnchoredPositionAt(
        *hand, UIRectUtility::PivotWorldPosition(*guideIconBottomTransform_), bottom);
    hand->SetAnchoredPosition(up);
    // A loop count of -1 never ends, so OnClose and OnDestroy have to kill this tween; its
    // callbacks hold a bare pointer to the hand. At 0.5 seconds each way, down and back takes one
    // second.
    handMotion_ =
        engine::Tweens::To([hand] { return engine::Vector3(hand->AnchoredPosition(), 0.0f); },
                           [hand](engine::Vector3 position) {
                               hand->SetAnchoredPosition(engine::Vector2(position.x, position.y));
                           },
                           engine::Vector3(bottom, 0.0f), kHandMoveSeconds)
            .SetEase(engine::Ease::OutSine)
            .SetLoops(-1, engine::LoopType::Yoyo);
}

void NoviceGuideForm::RefreshBaseInfos() {
    const GameDataSystem* data = GameDataSystem::Get();
    // Without game data the card shows level 0 and the price for it.
    const int level = data != nullptr ? data->GetPlayerPropertyLevel(PlayerPropertyType::Boost) : 0;
    if (levelText_ != nullptr) {
        levelText_->SetText(PlayerPropertyUpgradeButton::LevelText(level));
    }
    if (priceText_ != nullptr) {
        priceText_->SetText(std::to_string(PlayerPropertyUpgradeButton::PriceForLevel(level)));
    }
}

void NoviceGuideForm::OnClickGuideButton() {
    if (GameDataSystem* data = GameDataSystem::Get()) {
        data->SetClickedForceGuideUpgrade(true);
    }
    if (auto* home = UIUtility::GetForm<HomeForm>(UIFormType::HomeForm())) {
        for (PlayerPropertyUpgradeButton* button : home->UpgradeButtons()) {
            if (button != nullptr && button->PropertyType() == PlayerPropertyType::Boost) {
                // Going through the home card keeps the coin check, payment, report and effects in
                // one place.
                button->OnClickUpgrade();
            }
        }
    } else {
        engine::Log::Error("新手引导的升级需要打开主界面, 这次没有购买");
    }
    CloseSelf();
}

void NoviceGuideForm::OnClose(bool isShutdown, void* userData) {
    if (guideBoostUpgradeButton_ != nullptr) {
        guideBoostUpgradeButton_->SetEnabled(false);
    }
    handMotion_.Kill();
    GameUIFormLogic::OnClose(isShutdown, userData);
}

void NoviceGuideForm::OnDestroy() {
    handMotion_.Kill();
    GameUIFormLogic::OnDestroy();
}

}  // namespace game
