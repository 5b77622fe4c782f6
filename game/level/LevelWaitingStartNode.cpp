/*
 * Prepares the loaded level for the start of the race and then leaves through the port for its
 * type. The car, camera and content systems must exist on entry. Start components go on first,
 * then the reports and the slow time scale, and only then is the tutorial form awaited. After that
 * wait the node may be gone, so its life is checked before the race is announced and the node
 * exits.
 */
#include "game/level/LevelWaitingStartNode.h"

#include "game/car/player/CarPlayerInfoCollector.h"

#include "engine/core/Time.h"
#include "framework/event/EventComponent.h"
#include "game/camera/LevelCameraSystem.h"
#include "game/car/LevelCarSystem.h"
#include "game/data/GameDataSystem.h"
#include "game/data/GameSetting.h"
#include "game/data/SettingUtility.h"
#include "game/entity/ComponentMemory.h"
#include "game/events/OnLevelRaceStartedEventArgs.h"
#include "game/kernel/Framework.h"
#include "game/kernel/GameLogicException.h"
#include "game/level/GameUtility.h"
#include "game/level/LevelRoadContentLoadSystem.h"
#include "game/quality/QualitySystem.h"
#include "game/report/ReportEventSystem.h"
#include "game/ui/UIConfig.h"
#include "game/ui/UIUtility.h"

namespace game {

const ProcedureGraphNodeAttribute& LevelWaitingStartNode::GraphNode() {
    static constexpr ProcedureGraphNodeAttribute attribute{"关卡开始", "关卡开始",
                                                           "直接开始本局游戏", true, false};
    return attribute;
}

std::span<const NodeFlowOutPortAttribute> LevelWaitingStartNode::FlowOutPorts() {
    // The ids must match kNormalLevelPort and kChaseLevelPort, which StartGame exits through. The
    // array is static because the returned span does not own it.
    static constexpr NodeFlowOutPortAttribute ports[] = {
        {0, "普通关卡开始", ""},
        {1, "追击关卡开始", ""},
    };
    return ports;
}

void LevelWaitingStartNode::OnEnter() {
    StartGame().Forget();
}

engine::Task<void> LevelWaitingStartNode::StartGame() {
    // Watched before the first suspension, while the node is certain to exist.
    const LifeToken::Watcher life = Life();
    const LevelCarSystem* cars = LevelCarSystem::Get();
    const LevelCameraSystem* cameras = LevelCameraSystem::Get();
    const LevelRoadContentLoadSystem* content = LevelRoadContentLoadSystem::Get();
    if (cars == nullptr || cameras == nullptr || content == nullptr) {
        throw GameLogicException("关卡还没有载入,无法开始");
    }
    // Decided once and kept in the member: the same answer picks the car components, the camera
    // components and, at the end, the exit port.
    isChaseLevel_ = content->HaveEnemyCars();
    GameUtility::AddPlayerCarLevelStartComponents(cars->PlayerCar(), isChaseLevel_);
    GameUtility::SetCameraLevelStartComponents(cameras->CurrentCamera(), isChaseLevel_);
    if (auto* collector = cars->PlayerCar()->GetComponent<CarPlayerInfoCollector>(
            CarPlayerInfoCollector::UniqueId())) {
        collector->IsTimeCount = true;
    }

    const GameDataSystem* data = GameDataSystem::Get();
    ReportEventSystem* report = ReportEventSystem::Get();
    if (report != nullptr && data != nullptr) {
        // The start is reported with CurrentLevel() and the tap below with Level(); these are
        // separate counters and not interchangeable.
        report->ReportLevelStart(data->CurrentLevel());
    }
    if (QualitySystem* quality = QualitySystem::Get()) {
        quality->StartRecordAverageFrameRate();
    }
    const GameSetting* setting = SettingUtility::GameSetting();
    // Without a setting the scale falls back to 0.1, so one real second advances game time by a
    // tenth of a second.
    engine::Time::SetTimeScale(setting != nullptr ? setting->TapToStartTimeScale() : 0.1f);
    // The level is loaded and its start components are on: what play makes first from here
    // on finds its memory waiting.
    KeepComponentMemoryReady();

    co_await UIUtility::OpenFormAsync(UIFormType::ControlTutorialForm());
    if (life.expired()) {
        co_return;
    }
    if (report != nullptr && data != nullptr) {
        report->ReportProgressTap(data->Level());
    }
    if (framework::EventComponent* hub = Framework::EventComponent()) {
        // Handed to the hub before ExitProcedure, while this node has not yet left.
        hub->Fire(this, OnLevelRaceStartedEventArgs::Create());
    }
    ExitProcedure(isChaseLevel_ ? kChaseLevelPort : kNormalLevelPort);
}

}  // namespace game
