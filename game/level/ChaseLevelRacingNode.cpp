#include "game/level/ChaseLevelRacingNode.h"

#include "engine/async/AsyncScheduler.h"
#include "engine/core/Time.h"
#include "framework/event/EventComponent.h"
#include "game/car/CarBaseEntity.h"
#include "game/car/enemy/EnemyCarEntity.h"
#include "game/events/OnEnemyCarCrashedEventArgs.h"
#include "game/events/OnEnemyCarTimeStopTipEventArgs.h"
#include "game/kernel/Framework.h"
#include "game/kernel/GameLogicException.h"
#include "game/level/GameUtility.h"
#include "game/level/LevelTimerSystem.h"
#include "game/ui/UIConfig.h"
#include "game/ui/UIUtility.h"
#include "game/ui/forms/CarIndicatorForm.h"

namespace game {

ChaseLevelRacingNode::~ChaseLevelRacingNode() {
    SubscribeChase(false);
}

void ChaseLevelRacingNode::OnEnter() {
    LevelRacingBaseNode::OnEnter();
    enemyCars.clear();
    for (CarBaseEntity* car : GameUtility::GetCurrentEnemyOrRacingNpcCars()) {
        auto* enemy = dynamic_cast<EnemyCarEntity*>(car);
        if (enemy == nullptr) {
            // The node keeps running, without a crash handler: the level content is broken.
            throw GameLogicException("无法获得目标车辆");
        }
        enemyCars.push_back(enemy);
    }
    // Room for every crash now, so a crash during the chase does not grow the list.
    crashedEnemyCars.reserve(enemyCars.size());
    SubscribeChase(true);
    if (auto* indicators = UIUtility::GetForm<CarIndicatorForm>(UIFormType::CarIndicatorForm())) {
        indicators->FocusOnNearestEnemyCar();
    }
}

void ChaseLevelRacingNode::OnExit() {
    SubscribeChase(false);
    LevelRacingBaseNode::OnExit();
}

void ChaseLevelRacingNode::SubscribeChase(bool subscribe) {
    // The hub handle is cleared when the hub goes, so a node freed at shutdown finds none.
    framework::EventComponent* hub = Framework::EventComponent();
    if (subscribe == chaseSubscribed_ || hub == nullptr) {
        chaseSubscribed_ = subscribe && hub != nullptr;
        return;
    }
    using Handler = framework::EventComponent::Handler;
    const auto crashed = Handler::Create<&ChaseLevelRacingNode::OnEnemyCarCrashed>(this);
    const auto tip = Handler::Create<&ChaseLevelRacingNode::OnEnemyCarTimeStopTip>(this);
    if (subscribe) {
        hub->Subscribe(OnEnemyCarCrashedEventArgs::UniqueId(), crashed);
        hub->Subscribe(OnEnemyCarTimeStopTipEventArgs::UniqueId(), tip);
    } else {
        if (hub->Check(OnEnemyCarCrashedEventArgs::UniqueId(), crashed)) {
            hub->Unsubscribe(OnEnemyCarCrashedEventArgs::UniqueId(), crashed);
        }
        if (hub->Check(OnEnemyCarTimeStopTipEventArgs::UniqueId(), tip)) {
            hub->Unsubscribe(OnEnemyCarTimeStopTipEventArgs::UniqueId(), tip);
        }
    }
    chaseSubscribed_ = subscribe;
}

void ChaseLevelRacingNode::OnEnemyCarCrashed(void* sender, framework::GameEventArgs& e) {
    EnemyCarEntity* car = static_cast<OnEnemyCarCrashedEventArgs&>(e).EnemyCarEntity();
    crashedEnemyCars.push_back(car);
    const bool isLastEnemyCar = crashedEnemyCars.size() == enemyCars.size();
    // Leaving retires this node; it is freed on the runner's next update, not here.
    framework::EventComponent* hub = Framework::EventComponent();
    if (isLastEnemyCar) {
        if (LevelTimerSystem* timer = LevelTimerSystem::Get()) {
            timer->StopWatch();
        }
        UIUtility::CloseForm(UIFormType::CarIndicatorForm());
        ExitProcedure(0);
    }
    // Queued, so the camera hears of the last crash once the evaluation node is running.
    if (hub != nullptr) {
        hub->Fire(this, OnEnemyCarCrashedDetailEventArgs::Create(car, isLastEnemyCar));
    }
}

void ChaseLevelRacingNode::OnEnemyCarTimeStopTip(void* sender, framework::GameEventArgs& e) {
    ShowTimeStopTipAsync().Forget();
}

engine::Task<void> ChaseLevelRacingNode::ShowTimeStopTipAsync() {
    // Time scale 0 stands the game but not the screens, which run on unscaled time. A tip
    // already showing is the one to wait for.
    co_await UIUtility::OpenFormOrWaitingFormOpen(UIFormType::TipsPopupForm());
    engine::WaitUntilAwaitable closed(
        [] { return !UIUtility::IsFormOpenedOrOpening(UIFormType::TipsPopupForm()); });
    co_await closed;
    engine::Time::SetTimeScale(1.0f);
}

const ProcedureGraphNodeAttribute& ChaseLevelRacingNode::GraphNode() {
    static constexpr ProcedureGraphNodeAttribute attribute{
        "追击关卡进行中", "追击关卡/追击关卡进行中", "", true, false};
    return attribute;
}

std::span<const NodeFlowOutPortAttribute> ChaseLevelRacingNode::FlowOutPorts() {
    static constexpr NodeFlowOutPortAttribute ports[] = {
        {0, "击毁所有目标车辆", ""},
    };
    return ports;
}

}  // namespace game
