/*
 * Runs a screen whose panels slide in on opening and out again before it closes, with cards that
 * are enabled once the slide-in reports. Opening also fades in a text and subscribes to coin
 * changes, which refresh the cards. CloseAnimation starts the way out and ends in CloseSelf;
 * OnClose then drops the subscription, the fade and an effect on the player's car.
 */
#include "game/ui/forms/HomeForm.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/event/EventComponent.h"
#include "game/car/LevelCarSystem.h"
#include "game/car/PlayerCarEntity.h"
#include "game/car/player/PlayerCarUpgradeEffect.h"
#include "game/events/OnCoinCountChangedEventArgs.h"
#include "game/kernel/Framework.h"
#include "game/ui/UIConfig.h"
#include "game/ui/forms/PlayerPropertyUpgradeButton.h"
#include "game/ui/widgets/MoveInAndOutPanel.h"

namespace game {

int HomeForm::FormType() const {
    return UIFormType::HomeForm();
}

void HomeForm::OnInit(void* userData) {
    GameUIFormLogic::OnInit(userData);
    for (PlayerPropertyUpgradeButton* button : upgradeButtons_) {
        if (button != nullptr) {
            button->GetGameObject().SetActive(true);
        }
    }
    EnableButtons(false);
}

void HomeForm::OnOpen(void* userData) {
    GameUIFormLogic::OnOpen(userData);
    openAnimComplete_ = false;
    EnableButtons(false);
    bool sliding = false;
    for (MoveInAndOutPanel* panel : movementPanels_) {
        if (panel != nullptr) {
            sliding = true;
            panel->MoveIn([this] { OnSlideInComplete(); });
        }
    }
    // Without panels no callback will ever come, so the cards are enabled right away.
    if (!sliding) {
        OnSlideInComplete();
    }
    if (tapToStartText_ != nullptr) {
        // The fade starts from the text's current alpha, so the alpha must be zeroed first to get
        // a full fade-in.
        engine::Color color = tapToStartText_->Color();
        color.a = 0.0f;
        tapToStartText_->SetColor(color);
    }
    FadeTapToStartText(1.0f);
    // The flag keeps a repeated open from subscribing twice. Without a hub it stays false, so a
    // later open tries again.
    if (framework::EventComponent* hub = Framework::EventComponent();
        hub != nullptr && !subscribed_) {
        hub->Subscribe(
            OnCoinCountChangedEventArgs::UniqueId(),
            framework::EventComponent::Handler::Create<&HomeForm::OnCoinCountChanged>(this));
        subscribed_ = true;
    }
}

void HomeForm::OnSlideInComplete() {
    // The panels arrive together; the first one to report opens the cards.
    if (openAnimComplete_) {
        return;
    }
    openAnimComplete_ = true;
    EnableButtons(true);
}

void HomeForm::CloseAnimation() {
    openAnimComplete_ = false;
    EnableButtons(false);
    FadeTapToStartText(0.0f);
    // The last non-null entry in list order carries the closing callback, and the other panels
    // slide out without reporting. For the list A, null, B, null that is B.
    MoveInAndOutPanel* last = nullptr;
    for (MoveInAndOutPanel* panel : movementPanels_) {
        if (panel != nullptr) {
            last = panel;
        }
    }
    if (last == nullptr) {
        CloseSelf();
        return;
    }
    for (MoveInAndOutPanel* panel : movementPanels_) {
        if (panel == last) {
            panel->MoveOut([this] { CloseSelf(); });
        } else if (panel != nullptr) {
            panel->MoveOut(nullptr);
        }
    }
}

void HomeForm::OnClose(bool isShutdown, void* userData) {
    Unsubscribe();
    textFade_.Kill();
    if (const LevelCarSystem* cars = LevelCarSystem::Get()) {
        if (PlayerCarEntity* car = cars->PlayerCar();
            car != nullptr && car->ContainComponent(PlayerCarUpgradeEffect::UniqueId())) {
            car->RemoveComponent(PlayerCarUpgradeEffect::UniqueId());
        }
    }
    EnableButtons(false);
    openAnimComplete_ = false;
    GameUIFormLogic::OnClose(isShutdown, userData);
}

// Repeats part of the cleanup in OnClose for a form that is destroyed without being closed. After
// a close, the cleared flag makes Unsubscribe return at once.
void HomeForm::OnDestroy() {
    Unsubscribe();
    textFade_.Kill();
    GameUIFormLogic::OnDestroy();
}

void HomeForm::Unsubscribe() {
    if (!subscribed_) {
        return;
    }
    subscribed_ = false;
    // Built from the same method and object as in OnOpen, so that the hub can match it with the
    // handler registered there.
    const auto handler =
        framework::EventComponent::Handler::Create<&HomeForm::OnCoinCountChanged>(this);
    framework::EventComponent* hub = Framework::EventComponent();
    if (hub != nullptr && hub->Check(OnCoinCountChangedEventArgs::UniqueId(), handler)) {
        hub->Unsubscribe(OnCoinCountChangedEventArgs::UniqueId(), handler);
    }
}

void HomeForm::OnCoinCountChanged(void* /*sender*/, framework::GameEventArgs& e) {
    if (e.Id() != OnCoinCountChangedEventArgs::UniqueId()) {
        return;
    }
    for (PlayerPropertyUpgradeButton* button : upgradeButtons_) {
        if (button != nullptr) {
            button->RefreshBaseInfos();
            button->RefreshUIGrayStatus();
        }
    }
}

// Switches the button components and not their objects, so a disabled card stays active in the
// scene and still gets its coin refreshes.
void HomeForm::EnableButtons(bool enable) {
    for (PlayerPropertyUpgradeButton* button : upgradeButtons_) {
        if (button != nullptr && button->Button() != nullptr) {
            button->Button()->SetEnabled(enable);
        }
    }
}

void HomeForm::FadeTapToStartText(float alpha) {
    // Only one fade may write the alpha at a time. The new one takes over from the present value:
    // a close at alpha 0.5 fades from 0.5 to 0 over the full 0.4 s.
    textFade_.Kill();
    engine::Text* text = tapToStartText_;
    if (text == nullptr) {
        return;
    }
    // The lambdas hold the text by plain pointer, so this fade must be killed before the text
    // goes.
    textFade_ = engine::Tweens::To([text] { return text->Color().a; },
                                   [text](float value) {
                                       engine::Color color = text->Color();
                                       color.a = value;
                                       text->SetColor(color);
                                   },
                                   alpha, kTapToStartFadeSeconds);
}

}  // namespace game
