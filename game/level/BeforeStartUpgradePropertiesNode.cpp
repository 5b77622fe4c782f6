#include "game/level/BeforeStartUpgradePropertiesNode.h"

#include "engine/core/Log.h"
#include "game/car/player/PlayerCarAccelerationEffect.h"
#include "game/data/GameDataSystem.h"
#include "game/data/GameSetting.h"
#include "game/data/SettingUtility.h"
#include "game/kernel/GameLogicException.h"
#include "game/ui/UIConfig.h"
#include "game/ui/UIUtility.h"

namespace game {

const ProcedureGraphNodeAttribute& BeforeStartUpgradePropertiesNode::GraphNode() {
    static constexpr ProcedureGraphNodeAttribute attribute{
        "关卡属性升级", "关卡属性升级", "提升氮气时间、碰撞伤害、金币奖励的等级", true, false};
    return attribute;
}

std::span<const NodeFlowOutPortAttribute> BeforeStartUpgradePropertiesNode::FlowOutPorts() {
    static constexpr NodeFlowOutPortAttribute ports[] = {
        {0, "属性升级完成", ""},
    };
    return ports;
}

void BeforeStartUpgradePropertiesNode::OnEnter() {
    LoadAsync().Forget();
}

void BeforeStartUpgradePropertiesNode::OnExit() {
    PlayerCarAccelerationEffect::SetCurrentLevelAccelerationTime();
}

engine::Task<void> BeforeStartUpgradePropertiesNode::LoadAsync() {
    const LifeToken::Watcher life = Life();
    GameDataSystem* data = GameDataSystem::Get();
    const GameSetting* setting = SettingUtility::GameSetting();
    if (data == nullptr || setting == nullptr) {
        throw GameLogicException("升级流程需要存档和游戏设置");
    }
    data->ResetCurrentLevelPlayerPropertyUpgradeData();
    if (data->CurrentLevel() >= setting->LevelToShowUpgrade()) {
        // The home screen with its upgrade buttons is built next; until then these levels
        // start the way the first ones do.
        engine::Log::Info("主界面还没有制作,第" + std::to_string(data->CurrentLevel()) +
                          "关直接开始");
    }
    co_await UIUtility::OpenFormAsync(UIFormType::ControlForm());
    if (life.expired()) {
        co_return;
    }
    ExitProcedure(0);
}

}  // namespace game
