/*
 * Hooks the player's touch-down event while a racing node runs and turns the first touch into the
 * start of the race. That touch closes the control tutorial, reports the start, raises the time
 * scale to 1, and starts the engine hum and the race timer. It also drops the subscription, so the
 * sequence runs once per entry. Leaving the node stops the hum and unsubscribes if no touch came.
 */
#include "game/level/LevelRacingBaseNode.h"

#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "framework/event/EventComponent.h"
#include "game/data/GameDataSystem.h"
#include "game/data/GameSetting.h"
#include "game/data/SettingUtility.h"
#include "game/events/PlayerTouchEvents.h"
#include "game/kernel/Framework.h"
#include "game/level/LevelTimerSystem.h"
#include "game/report/ReportEventSystem.h"
#include "game/sound/GameSoundSystem.h"
#include "game/ui/UIConfig.h"
#include "game/ui/UIUtility.h"
#include "game/ui/forms/CarIndicatorForm.h"
#include "game/ui/forms/ControlTutorialForm.h"

namespace game {

// The handler is bound to this node, so a node destroyed without OnExit must still take it off the
// hub.
LevelRacingBaseNode::~LevelRacingBaseNode() {
    Subscribe(false);
}

void LevelRacingBaseNode::OnEnter() {
    Subscribe(true);
}

void LevelRacingBaseNode::OnExit() {
    Subscribe(false);
    GameSoundSystem::StopEngineHum();
}

void LevelRacingBaseNode::Subscribe(bool subscribe) {
    // The hub handle is cleared when the hub goes, so a node freed at shutdown finds none.
    framework::EventComponent* hub = Framework::EventComponent();
    // Asking for the state already held changes nothing, which lets the first touch, OnExit and
    // the destructor all unsubscribe. Without a hub the flag ends up false either way.
    if (subscribe == subscribed_ || hub == nullptr) {
        subscribed_ = subscribe && hub != nullptr;
        return;
    }
    using Handler = framework::EventComponent::Handler;
    const auto handler = Handler::Create<&LevelRacingBaseNode::OnPlayerTouchDown>(this);
    if (subscribe) {
        hub->Subscribe(OnPlayerTouchDownEventArgs::UniqueId(), handler);
    } else if (hub->Check(OnPlayerTouchDownEventArgs::UniqueId(), handler)) {
        hub->Unsubscribe(OnPlayerTouchDownEventArgs::UniqueId(), handler);
    }
    subscribed_ = subscribe;
}

void LevelRacingBaseNode::OnPlayerTouchDown(void*, framework::GameEventArgs&) {
    firstTouchHandled_ = true;
    if (auto* tutorial =
            UIUtility::GetForm<ControlTutorialForm>(UIFormType::ControlTutorialForm())) {
        tutorial->CloseAnimation();
    }
    const GameDataSystem* data = GameDataSystem::Get();
    if (ReportEventSystem* report = ReportEventSystem::Get()) {
        report->ReportProgressStart(data != nullptr ? data->Level() : 0);
    }
    const GameSetting* setting = SettingUtility::GameSetting();
    // Without a setting the scale climbs from 0.1 to 1 in half a second.
    const float from = setting != nullptr ? setting->TapToStartTimeScale() : 0.1f;
    const float duration = setting != nullptr ? setting->TapToStartTimeScaleBackTime() : 0.5f;
    engine::Time::SetTimeScale(from);
    // Unscaled, or the tween would be slowed by the very time scale it raises.
    engine::Tweens::To([] { return engine::Time::TimeScale(); },
                       [](float scale) { engine::Time::SetTimeScale(scale); }, 1.0f, duration)
        .SetUpdate(true);
    // A later touch must not set the time scale back down or start the watch again.
    Subscribe(false);
    GameSoundSystem::StartEngineHum();
    LevelTimerSystem* timer = LevelTimerSystem::Get();
    // A timer system that already exists is reused; otherwise the first touch creates it.
    if (timer == nullptr) {
        timer = SystemBase::New<LevelTimerSystem>();
    }
    timer->StartWatch();
    if (auto* indicators = UIUtility::GetForm<CarIndicatorForm>(UIFormType::CarIndicatorForm())) {
        indicators->StartRaceTimeCount();
    }
}

}  // namespace game
