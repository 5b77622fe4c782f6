/*
 * Shows the pop-ups that belong to the current level, one after another, and reports a guide step
 * after each. RunAsync picks the sequence by comparing the level with the game settings, and
 * ShowPopupAsync suspends it until the form has closed. The node can be left during any of these
 * waits, so its life is checked after each one before members are used again.
 */
#include "game/level/TutorialNode.h"

#include <string>

#include "engine/async/AsyncScheduler.h"
#include "engine/core/Log.h"
#include "game/data/GameDataSystem.h"
#include "game/data/GameSetting.h"
#include "game/data/LevelContentSettingSystem.h"
#include "game/data/SettingUtility.h"
#include "game/kernel/GameLogicException.h"
#include "game/report/ReportEventSystem.h"
#include "game/ui/UIConfig.h"
#include "game/ui/UIUtility.h"
#include "game/ui/forms/HintPopupForm.h"

namespace game {

const ProcedureGraphNodeAttribute& TutorialNode::GraphNode() {
    static constexpr ProcedureGraphNodeAttribute attribute{"新手教程", "新手教程", "", true, false};
    return attribute;
}

std::span<const NodeFlowOutPortAttribute> TutorialNode::FlowOutPorts() {
    static constexpr NodeFlowOutPortAttribute ports[] = {
        {0, "载入完成", ""},
    };
    return ports;
}

void TutorialNode::OnEnter() {
    RunAsync().Forget();
}

engine::Task<void> TutorialNode::RunAsync() {
    const LifeToken::Watcher life = Life();
    const GameDataSystem* data = GameDataSystem::Get();
    if (data == nullptr) {
        throw GameLogicException("GameDataSystem 不存在");
    }
    const GameSetting* setting = SettingUtility::GameSetting();
    if (setting == nullptr) {
        throw GameLogicException("GameSetting 没有载入");
    }
    // Stored in the member because ReportStep and the missing-hint warning read it later.
    level_ = data->CurrentLevel();
    // The level counter keeps growing after the last level, so past it the tutorial is done.
    if (level_ > setting->MAXLevelCount()) {
        ExitProcedure(0);
        co_return;
    }
    // Tested first, so this sequence wins if both settings name the same level. It is the only one
    // with two pop-ups, hence steps 1 and 2.
    if (level_ == setting->BarriadesNormalLevel()) {
        co_await ShowPopupAsync(UIFormType::ObstaclePopupForm());
        if (life.expired()) {
            co_return;
        }
        ReportStep(1);
        co_await ShowPopupAsync(UIFormType::TipsPopupForm());
        if (life.expired()) {
            co_return;
        }
        ReportStep(2);
    } else if (level_ == setting->RaceLevel()) {
        co_await ShowPopupAsync(UIFormType::TutorialPopupForm());
        if (life.expired()) {
            co_return;
        }
        ReportStep(1, true);
    } else {
        co_await ShowPopupAsync(UIFormType::TipsPopupForm());
        if (life.expired()) {
            co_return;
        }
        ReportStep(1);
    }
    ExitProcedure(0);
}

engine::Task<void> TutorialNode::ShowPopupAsync(int formType) {
    const int hintIndex = HintPopupForm::HintIndexFor(formType);
    // Without hint data the form is never opened. The caller carries on as if it had been closed,
    // so the step is still reported.
    if (HintPopupForm::LevelHint(hintIndex) == nullptr) {
        std::string assetName;
        int depth = 0;
        UIConfig::GetUiAssetNameAndDepth(formType, assetName, depth);
        const GameDataSystem* data = GameDataSystem::Get();
        const int contentLevel = data != nullptr ? data->Level() : 0;
        // The message counts hints from one, so index 0 is logged as hint 1.
        engine::Log::Warning("level " + std::to_string(level_) + ": " +
                             LevelContentSettingSystem::LevelSettingPath(contentLevel) +
                             " has no hint " + std::to_string(hintIndex + 1) + " for " + assetName +
                             ", the pop-up is skipped");
        co_return;
    }
    // This routine needs its own watcher, since it writes a member before the caller's check can
    // run.
    const LifeToken::Watcher life = Life();
    co_await UIUtility::OpenFormAsync(formType);
    if (life.expired()) {
        co_return;
    }
    waitingForTap_ = true;
    engine::WaitUntilAwaitable closed(
        [formType] { return !UIUtility::IsFormOpenedOrOpening(formType); });
    co_await closed;
    if (!life.expired()) {
        waitingForTap_ = false;
    }
}

void TutorialNode::ReportStep(int step, bool once) const {
    ReportEventSystem* report = ReportEventSystem::Get();
    const GameSetting* setting = SettingUtility::GameSetting();
    if (report == nullptr || setting == nullptr) {
        return;
    }
    // Levels missing from the guide list report nothing. A level listed twice reports twice unless
    // once is set: with {3, 5, 5} and level 5, the default sends two reports and once sends one.
    for (const std::int32_t guideLevel : setting->GuideLevel()) {
        if (guideLevel == level_) {
            report->ReportGuide(level_, step);
            if (once) {
                return;
            }
        }
    }
}

}  // namespace game
