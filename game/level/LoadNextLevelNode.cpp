#include "game/level/LoadNextLevelNode.h"

#include <cmath>
#include <functional>
#include <utility>

#include "engine/core/Time.h"
#include "game/data/GameDataSystem.h"
#include "game/data/LevelContentSettingSystem.h"
#include "game/kernel/GameFailure.h"
#include "game/kernel/GameLogicException.h"
#include "game/level/GameUtility.h"
#include "game/level/LevelFirstLoadNode.h"
#include "game/level/LevelSceneLoadSystem.h"
#include "game/report/ReportEventSystem.h"
#include "game/ui/UIConfig.h"
#include "game/ui/UIUtility.h"
#include "game/ui/forms/LoadingForm.h"

namespace game {

const ProcedureGraphNodeAttribute& LoadNextLevelNode::GraphNode() {
    static constexpr ProcedureGraphNodeAttribute attribute{"载入下一关", "载入下一关", "", true,
                                                           false};
    return attribute;
}

std::span<const NodeFlowOutPortAttribute> LoadNextLevelNode::FlowOutPorts() {
    static constexpr NodeFlowOutPortAttribute ports[] = {
        {0, "完成", ""},
    };
    return ports;
}

void LoadNextLevelNode::OnEnter() {
    // As for the first level: a level that cannot load stops the game with its error.
    GameFailure::ReportFailureOf(LoadNextLevelAsync(), Life()).Forget();
}

void LoadNextLevelNode::OnExit() {
    loadingForm_ = nullptr;
}

engine::Task<void> LoadNextLevelNode::LoadNextLevelAsync() {
    const LifeToken::Watcher life = Life();
    // Shown already after an unload; the fade then keeps it black.
    co_await UIUtility::ShowBlackMaskAsync(kFadeSeconds);
    if (life.expired()) {
        co_return;
    }
    // Into the member only once the node is known to be alive (a node left while the form opened is
    // freed memory).
    LoadingForm* opened = co_await UIUtility::OpenFormAsync<LoadingForm>(UIFormType::LoadingForm());
    if (life.expired()) {
        co_return;
    }
    loadingForm_ = opened;
    UIUtility::HideBlackMask(kFadeSeconds);
    // The engine's real clock is the wall clock in a window and the simulated one headless,
    // so a headless run reports the same time every time.
    const double started = engine::Time::RealtimeSinceStartup();

    GameDataSystem* data = GameDataSystem::Get();
    if (data == nullptr) {
        throw GameLogicException("没有存档系统,无法进入下一关");
    }
    data->IncreaseLevel();

    co_await LoadLevelContentAsync();
    if (life.expired()) {
        co_return;
    }

    const double elapsedSeconds = engine::Time::RealtimeSinceStartup() - started;
    if (ReportEventSystem* report = ReportEventSystem::Get()) {
        report->ReportLevelLoadingTime(std::llround(elapsedSeconds * 1000.0), data->CurrentLevel());
    }

    co_await UIUtility::ShowBlackMaskAsync(kFadeSeconds);
    if (life.expired()) {
        co_return;
    }
    UIUtility::CloseForm(UIFormType::LoadingForm());
    loadingForm_ = nullptr;
    UIUtility::HideBlackMask(kFadeSeconds);
    ExitProcedure(0);
}

engine::Task<void> LoadNextLevelNode::LoadLevelContentAsync() {
    LoadingForm* form = loadingForm_;
    LevelContentSettingSystem* settings = LevelContentSettingSystem::Get();
    LevelSceneLoadSystem* scene = LevelSceneLoadSystem::Get();
    // Both are made by the first load and outlive every unload.
    if (settings == nullptr || scene == nullptr) {
        throw GameLogicException("没有关卡设置或场景系统,无法载入下一关");
    }
    co_await settings->LoadCurrentLevelSettingAsync();
    if (form != nullptr) {
        form->UpdateProgress(10, kFadeSeconds);
    }
    co_await scene->LoadSceneAsync();
    if (form != nullptr) {
        form->UpdateProgress(20, kFadeSeconds);
    }
    std::function<void(float)> progress = [form](float p) {
        if (form != nullptr) {
            form->UpdateProgress(LevelFirstLoadNode::AssemblyProgressPercent(p), kFadeSeconds);
        }
    };
    co_await GameUtility::LoadLevelContentAsync(std::move(progress));
}

}  // namespace game
