#include "game/level/LevelFirstLoadNode.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/core/Time.h"
#include "game/data/GameDataSystem.h"
#include "game/data/LevelContentSettingSystem.h"
#include "game/kernel/GameFailure.h"
#include "game/level/GameUtility.h"
#include "game/level/LevelSceneLoadSystem.h"
#include "game/report/ReportEventSystem.h"
#include "game/ui/UIConfig.h"
#include "game/ui/UIUtility.h"
#include "game/ui/forms/LoadingForm.h"

namespace game {

const ProcedureGraphNodeAttribute& LevelFirstLoadNode::GraphNode() {
    static constexpr ProcedureGraphNodeAttribute attribute{"第一次进入关卡载入",
                                                           "第一次进入关卡载入", "", true, false};
    return attribute;
}

std::span<const NodeFlowOutPortAttribute> LevelFirstLoadNode::FlowOutPorts() {
    static constexpr NodeFlowOutPortAttribute ports[] = {
        {0, "载入完成", ""},
    };
    return ports;
}

int LevelFirstLoadNode::AssemblyProgressPercent(float progress) {
    const float t = std::clamp(progress, 0.0f, 1.0f);
    return static_cast<int>(20.0f + (100.0f - 20.0f) * t);
}

void LevelFirstLoadNode::OnEnter() {
    // A level that cannot load cannot be played: the host and the player are told, and the
    // flow stays here instead of showing a level that is not there.
    GameFailure::ReportFailureOf(LoadAsync(), Life()).Forget();
}

void LevelFirstLoadNode::OnExit() {
    loadingForm_ = nullptr;
}

engine::Task<void> LevelFirstLoadNode::LoadAsync() {
    const LifeToken::Watcher life = Life();
    UIUtility::ShowBlackMask(kFadeSeconds);
    // Into the member only once the node is known to be alive (a node left while the form opened is
    // freed memory).
    LoadingForm* opened = co_await UIUtility::OpenFormAsync<LoadingForm>(UIFormType::LoadingForm());
    if (life.expired()) {
        co_return;
    }
    loadingForm_ = opened;
    UIUtility::HideBlackMask(kFadeSeconds);
    // The engine's real-time clock: headless it is the simulated one, so a seeded run
    // reports the same load time every time.
    const double started = engine::Time::RealtimeSinceStartup();

    co_await LoadLevelContentAsync();
    if (life.expired()) {
        co_return;
    }

    co_await UIUtility::ShowBlackMaskAsync(kFadeSeconds);
    if (life.expired()) {
        co_return;
    }
    UIUtility::CloseForm(UIFormType::LoadingForm());
    loadingForm_ = nullptr;
    UIUtility::HideBlackMask(kFadeSeconds);

    const auto elapsedMilliseconds =
        std::llround((engine::Time::RealtimeSinceStartup() - started) * 1000.0);
    if (ReportEventSystem* report = ReportEventSystem::Get()) {
        const GameDataSystem* data = GameDataSystem::Get();
        report->ReportLoginLoadingTime(elapsedMilliseconds,
                                       data != nullptr ? data->CurrentLevel() : 0);
    }
    ExitProcedure(0);
}

engine::Task<void> LevelFirstLoadNode::LoadLevelContentAsync() {
    LoadingForm* form = loadingForm_;
    LevelContentSettingSystem* settings = SystemBase::New<LevelContentSettingSystem>();
    co_await settings->LoadCurrentLevelSettingAsync();
    if (form != nullptr) {
        form->UpdateProgress(10, kFadeSeconds);
    }
    LevelSceneLoadSystem* scene = SystemBase::New<LevelSceneLoadSystem>();
    co_await scene->LoadSceneAsync();
    if (form != nullptr) {
        form->UpdateProgress(20, kFadeSeconds);
    }
    std::function<void(float)> progress = [form](float p) {
        if (form != nullptr) {
            form->UpdateProgress(AssemblyProgressPercent(p), kFadeSeconds);
        }
    };
    co_await GameUtility::LoadLevelContentAsync(std::move(progress));
}

}  // namespace game
