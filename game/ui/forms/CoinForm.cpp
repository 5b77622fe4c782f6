/*
 * Shows the coin total and plays the burst that pays out a reward. The total is read from
 * GameDataSystem on open and then follows the coin count event until the form closes, with
 * subscribed_ keeping subscribe and unsubscribe paired. A burst is run by BurstItemAnimator,
 * created in OnInit, and the reward is credited in its completion callback.
 */
#include "game/ui/forms/CoinForm.h"

#include <memory>
#include <string>
#include <utility>

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/event/EventComponent.h"
#include "game/data/GameDataSystem.h"
#include "game/events/OnCoinCountChangedEventArgs.h"
#include "game/kernel/Framework.h"
#include "game/sound/GameSoundSystem.h"
#include "game/ui/UIConfig.h"
#include "game/ui/widgets/BurstItemAnimator.h"
#include "game/ui/widgets/UIRectUtility.h"

namespace game {

// Constructor and destructor are defined here because the header only forward declares
// BurstItemAnimator, and unique_ptr needs the complete type to delete it.
CoinForm::CoinForm() = default;

CoinForm::~CoinForm() = default;

int CoinForm::FormType() const {
    return UIFormType::CoinForm();
}

void CoinForm::OnInit(void* userData) {
    GameUIFormLogic::OnInit(userData);
    burstCoinAnimator_ = std::make_unique<BurstItemAnimator>(burstCoinTemplate_);
}

void CoinForm::OnOpen(void* userData) {
    GameUIFormLogic::OnOpen(userData);
    // The flag stops a second open from subscribing twice. It stays false when there is no hub, so
    // a later open tries again.
    if (framework::EventComponent* hub = Framework::EventComponent();
        hub != nullptr && !subscribed_) {
        hub->Subscribe(
            OnCoinCountChangedEventArgs::UniqueId(),
            framework::EventComponent::Handler::Create<&CoinForm::OnCoinCountChanged>(this));
        subscribed_ = true;
    }
    // The event reports changes only, so the total at the time of opening has to be read here.
    const GameDataSystem* data = GameDataSystem::Get();
    ShowCoinCount(data != nullptr ? data->Coin() : 0);
}

void CoinForm::OnClose(bool isShutdown, void* userData) {
    Unsubscribe();
    GameUIFormLogic::OnClose(isShutdown, userData);
}

void CoinForm::OnDestroy() {
    // Covers a form destroyed without a close. After a normal close the flag is already false and
    // this returns at once.
    Unsubscribe();
    // The tween holds a raw pointer to the number's transform, so it must not run on after the
    // form.
    scaleTween_.Kill();
    // The flying coins are children of this form and are gone before this runs.
    if (burstCoinAnimator_ != nullptr) {
        burstCoinAnimator_->Abandon();
    }
    GameUIFormLogic::OnDestroy();
}

void CoinForm::Unsubscribe() {
    if (!subscribed_) {
        return;
    }
    subscribed_ = false;
    // Built from the same method and object as in OnOpen, so that it matches the handler
    // subscribed there.
    const auto handler =
        framework::EventComponent::Handler::Create<&CoinForm::OnCoinCountChanged>(this);
    framework::EventComponent* hub = Framework::EventComponent();
    if (hub != nullptr && hub->Check(OnCoinCountChangedEventArgs::UniqueId(), handler)) {
        hub->Unsubscribe(OnCoinCountChangedEventArgs::UniqueId(), handler);
    }
}

void CoinForm::ShowCoinCount(int count) {
    if (coinCountText_ != nullptr) {
        coinCountText_->SetText(std::to_string(count));
    }
}

void CoinForm::OnCoinCountChanged(void* /*sender*/, framework::GameEventArgs& e) {
    if (e.Id() != OnCoinCountChangedEventArgs::UniqueId()) {
        return;
    }
    ShowCoinCount(static_cast<const OnCoinCountChangedEventArgs&>(e).Count());
    if (coinCountText_ == nullptr) {
        return;
    }
    engine::Transform* number = &coinCountText_->GetTransform();
    // The previous tween goes first, or two of them would write the same scale. With the default
    // values the number drops to 0.5 and grows back to 1 in 0.4 seconds, and OutBack carries it a
    // little past 1 before it settles.
    scaleTween_.Kill();
    number->SetLocalScale(engine::Vector3(scaleDownWhenCoinCountChanged_));
    scaleTween_ =
        engine::Tweens::To([number] { return number->LocalScale(); },
                           [number](engine::Vector3 scale) { number->SetLocalScale(scale); },
                           engine::Vector3(1.0f), scaleDurationWhenCoinCountChanged_)
            .SetEase(engine::Ease::OutBack);
}

float CoinForm::WorldUnitsPerLayoutUnit() const {
    const engine::Canvas* canvas = Canvas();
    return canvas != nullptr ? canvas->ScaleFactor() : 1.0f;
}

void CoinForm::BurstCoinAndDiamondAnimation(int coinCount, int diamondCount,
                                            const engine::Vector3& burstPoint,
                                            Callback onComplete) {
    if (coinCount <= 0 && diamondCount <= 0) {
        if (onComplete) {
            onComplete();
        }
        return;
    }
    auto partsLeft = std::make_shared<int>((coinCount > 0 ? 1 : 0) + (diamondCount > 0 ? 1 : 0));
    if (coinCount <= 0) {
        return;
    }
    if (burstCoinAnimator_ == nullptr) {
        // Not initialised: nothing can fly, but the reward is still the player's.
        if (GameDataSystem* data = GameDataSystem::Get()) {
            data->IncreaseCoin(coinCount);
        }
        if (--*partsLeft == 0 && onComplete) {
            onComplete();
        }
        return;
    }
    // The ranges are set in layout units while the points are in the UI's world: at a canvas scale
    // factor of 2, a range of 2 becomes 4.
    const float k = WorldUnitsPerLayoutUnit();
    // Without an end point the coins land around the place they burst from, and the reward is
    // still credited.
    const engine::Vector3 end = burstCoinEndPoint_ != nullptr
                                    ? UIRectUtility::PivotWorldPosition(*burstCoinEndPoint_)
                                    : burstPoint;
    burstCoinAnimator_->PlayAnimation(
        burstCoinCount_, burstPoint, burstCoinStartSpawnRange_ * k,
        burstCoinStartControlPointRange_ * k, end, burstCoinEndRange_ * k,
        burstCoinEndControlPointRange_ * k, burstCoinAnimTime_, burstCoinSpawnInterval_,
        [coinCount, partsLeft, onComplete = std::move(onComplete)] {
            // Credits the whole reward once, whatever the number of flying coins: a reward of 50
            // shown by 10 coins adds 50 here, before onComplete runs. The data system is looked up
            // at this moment and nothing of the form is used.
            if (GameDataSystem* data = GameDataSystem::Get()) {
                data->IncreaseCoin(coinCount);
            }
            if (--*partsLeft == 0 && onComplete) {
                onComplete();
            }
        },
        // The chime cannot duplicate, so a burst rings a few
        // times rather than once per coin at full volume.
        [] { GameSoundSystem::PlaySound(SoundId::CoinLand); });
}

}  // namespace game
