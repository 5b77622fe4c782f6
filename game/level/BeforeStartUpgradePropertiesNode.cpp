/*
 * Holds the level flow until the player touches the road. OnEnter starts LoadAsync as a detached
 * task, which opens the screens one after another and subscribes to touches last; the first touch
 * starts StartAsync, which closes the home screen and leaves through port 0. Below the upgrade
 * threshold LoadAsync leaves through that port itself. Both tasks can outlive the node, so they
 * check a life watcher after each wait before they touch a member.
 */
#include "game/level/BeforeStartUpgradePropertiesNode.h"

#include "engine/async/AsyncScheduler.h"
#include "framework/event/EventComponent.h"
#include "game/car/player/PlayerCarAccelerationEffect.h"
#include "game/data/GameDataSystem.h"
#include "game/data/GameSetting.h"
#include "game/data/SettingUtility.h"
#include "game/events/PlayerTouchEvents.h"
#include "game/kernel/Framework.h"
#include "game/kernel/GameLogicException.h"
#include "game/ui/UIConfig.h"
#include "game/ui/UIUtility.h"
#include "game/ui/forms/HomeForm.h"

namespace game {

const ProcedureGraphNodeAttribute& BeforeStartUpgradePropertiesNode::GraphNode() {
    static constexpr ProcedureGraphNodeAttribute attribute{
        "关卡属性升级", "关卡属性升级", "提升氮气时间、碰撞伤害、金币奖励的等级", true, false};
    return attribute;
}

std::span<const NodeFlowOutPortAttribute> BeforeStartUpgradePropertiesNode::FlowOutPorts() {
    // Static storage, because the returned span only points at the array and would dangle with a
    // local one.
    static constexpr NodeFlowOutPortAttribute ports[] = {
        {0, "属性升级完成", ""},
    };
    return ports;
}

BeforeStartUpgradePropertiesNode::~BeforeStartUpgradePropertiesNode() {
    // Covers a node destroyed without OnExit; after a normal exit the flag is already false and
    // the call returns early.
    SubscribeTouch(false);
}

void BeforeStartUpgradePropertiesNode::OnEnter() {
    LoadAsync().Forget();
}

void BeforeStartUpgradePropertiesNode::OnExit() {
    SubscribeTouch(false);
    homeForm_ = nullptr;
    PlayerCarAccelerationEffect::SetCurrentLevelAccelerationTime();
}

engine::Task<void> BeforeStartUpgradePropertiesNode::LoadAsync() {
    // Taken before the first wait, while the node is certainly alive. It lives in the coroutine
    // frame, so it can still be asked once the node is gone.
    const LifeToken::Watcher life = Life();
    GameDataSystem* data = GameDataSystem::Get();
    const GameSetting* setting = SettingUtility::GameSetting();
    if (data == nullptr || setting == nullptr) {
        throw GameLogicException("升级流程需要存档和游戏设置");
    }
    // Runs before any screen opens and also below the threshold, so each entry starts from reset
    // per-level data.
    data->ResetCurrentLevelPlayerPropertyUpgradeData();
    const int level = data->CurrentLevel();
    const int threshold = setting->LevelToShowUpgrade();
    // With a threshold of 3, level 2 opens the control screen and leaves, level 3 adds the guide
    // to the home screen, and level 4 shows the home screen without it.
    if (level < threshold) {
        co_await UIUtility::OpenFormAsync(UIFormType::ControlForm());
        if (life.expired()) {
            co_return;
        }
        ExitProcedure(0);
        co_return;
    }

    // Kept in a local until the node is known to be alive: a node left while the form opened
    // is gone, and writing its member then would write into freed memory.
    HomeForm* opened = co_await UIUtility::OpenFormAsync<HomeForm>(UIFormType::HomeForm());
    if (life.expired()) {
        co_return;
    }
    homeForm_ = opened;
    if (homeForm_ == nullptr) {
        throw GameLogicException("无法打开主界面 HomeForm");
    }
    HomeForm* home = homeForm_;
    engine::WaitUntilAwaitable slidIn([home] { return home->OpenAnimComplete(); });
    co_await slidIn;
    if (life.expired()) {
        co_return;
    }
    // The guide is shown once per save, on the level that introduces upgrades.
    if (level == threshold && !data->ClickedForceGuideUpgrade()) {
        co_await UIUtility::OpenFormAsync(UIFormType::NoviceGuideForm());
        if (life.expired()) {
            co_return;
        }
        // A guide still opening counts as open, so the wait cannot end early; if none is open or
        // opening, the flow goes straight on.
        engine::WaitUntilAwaitable guideClosed(
            [] { return !UIUtility::IsFormOpenedOrOpening(UIFormType::NoviceGuideForm()); });
        co_await guideClosed;
        if (life.expired()) {
            co_return;
        }
    }
    co_await UIUtility::OpenFormAsync(UIFormType::ControlForm());
    if (life.expired()) {
        co_return;
    }
    // Subscribed last, so that a touch while the screens load or the guide is up cannot start the
    // level.
    SubscribeTouch(true);
}

void BeforeStartUpgradePropertiesNode::OnPlayerTouchDown(void* /*sender*/,
                                                         framework::GameEventArgs& e) {
    if (e.Id() != OnPlayerTouchDownEventArgs::UniqueId()) {
        return;
    }
    // The node stays on until the home screen has closed. A second touch in that time would start
    // a second StartAsync and so a second ExitProcedure, which is why the subscription is dropped
    // here and not left to OnExit.
    StartAsync().Forget();
    // Only the first touch counts.
    SubscribeTouch(false);
}

engine::Task<void> BeforeStartUpgradePropertiesNode::StartAsync() {
    const LifeToken::Watcher life = Life();
    if (auto* home = UIUtility::GetForm<HomeForm>(UIFormType::HomeForm())) {
        home->CloseAnimation();
    }
    // With no home form open or opening the condition holds at once, so a missing form does not
    // block the start.
    engine::WaitUntilAwaitable closed(
        [] { return !UIUtility::IsFormOpenedOrOpening(UIFormType::HomeForm()); });
    co_await closed;
    if (life.expired()) {
        co_return;
    }
    ExitProcedure(0);
}

// Brings the subscription to the wanted state and records it in touchSubscribed_, so repeated
// calls with the same value change nothing.
void BeforeStartUpgradePropertiesNode::SubscribeTouch(bool subscribe) {
    // The hub handle is cleared when the hub goes, so a node freed at shutdown finds none.
    framework::EventComponent* hub = Framework::EventComponent();
    // Without a hub nothing can be registered, so the flag becomes false even when true was asked
    // for.
    if (subscribe == touchSubscribed_ || hub == nullptr) {
        touchSubscribed_ = subscribe && hub != nullptr;
        return;
    }
    using Handler = framework::EventComponent::Handler;
    // Built from the same method and object on each call, which lets the unsubscribe name the
    // entry made earlier.
    const auto handler =
        Handler::Create<&BeforeStartUpgradePropertiesNode::OnPlayerTouchDown>(this);
    if (subscribe) {
        hub->Subscribe(OnPlayerTouchDownEventArgs::UniqueId(), handler);
    } else if (hub->Check(OnPlayerTouchDownEventArgs::UniqueId(), handler)) {
        hub->Unsubscribe(OnPlayerTouchDownEventArgs::UniqueId(), handler);
    }
    touchSubscribed_ = subscribe;
}

}  // namespace game
