#include "game/boot/DebugConsoleSystem.h"

#include "engine/async/AsyncScheduler.h"
#include "engine/async/Task.h"
#include "engine/core/DebugConsole.h"
#include "engine/loop/MainLoop.h"
#include "game/boot/GameStartUpInitNode.h"
#include "game/data/GameDataSystem.h"
#include "game/level/LevelFirstLoadNode.h"
#include "game/procedure/GameProcedure.h"
#include "game/sound/GameSoundSystem.h"
#include "game/ui/UIConfig.h"
#include "game/ui/UISystem.h"
#include "game/ui/UIUtility.h"

namespace game {
namespace {

void ClearSaveDataAndQuit() {
    if (GameDataSystem* data = GameDataSystem::Get()) {
        data->ClearSaveData();
    }
    engine::MainLoop::Instance().RequestQuit();
}

// Frames without a screen opening before the rating window opens.
constexpr int kSettledFrames = 30;

// While the game starts, a level loads or screens come and go, a window opened now would end
// up under what opens next in its layer. openedForms is the open count seen last time.
bool ScreensBusy(int& openedForms) {
    const UISystem* ui = UISystem::Get();
    if (ui == nullptr) {
        return true;
    }
    const bool changed = ui->OpenedFormCount() != openedForms;
    openedForms = ui->OpenedFormCount();
    const ProcedureNodeBase* node = GameProcedure::RunningNode();
    return changed || ui->InFlightCount() > 0 ||
           dynamic_cast<const GameStartUpInitNode*>(node) != nullptr ||
           dynamic_cast<const LevelFirstLoadNode*>(node) != nullptr;
}

engine::Task<void> OpenAppScoreFormOnceSettled() {
    int openedForms = -1;
    for (int quiet = 0; quiet < kSettledFrames;) {
        co_await engine::NextFrame();
        quiet = ScreensBusy(openedForms) ? 0 : quiet + 1;
    }
    if (!UIUtility::IsFormOpenedOrOpening(UIFormType::AppScoreForm())) {
        UIUtility::OpenForm(UIFormType::AppScoreForm());
    }
}

void OpenAppScoreForm() {
    OpenAppScoreFormOnceSettled().Forget();
}

void ToggleMute() {
    GameDataSystem* data = GameDataSystem::Get();
    if (data == nullptr) {
        return;
    }
    data->SetIsMute(!data->IsMute());
    if (GameSoundSystem* sounds = GameSoundSystem::Get()) {
        sounds->ApplyMute();
    }
}

}  // namespace

void DebugConsoleSystem::OnEnable() {
    SystemBase::OnEnable();
    engine::DebugConsole::Instance().RegisterAction(kClearSaveDataAction, &ClearSaveDataAndQuit);
    engine::DebugConsole::Instance().RegisterAction(kOpenAppScoreFormAction, &OpenAppScoreForm);
    engine::DebugConsole::Instance().RegisterAction(kToggleMuteAction, &ToggleMute);
}

}  // namespace game
