#include "game/boot/DebugConsoleSystem.h"

#include "engine/core/DebugConsole.h"
#include "engine/loop/MainLoop.h"
#include "game/data/GameDataSystem.h"

namespace game {
namespace {

void ClearSaveDataAndQuit() {
    if (GameDataSystem* data = GameDataSystem::Get()) {
        data->ClearSaveData();
    }
    engine::MainLoop::Instance().RequestQuit();
}

}  // namespace

void DebugConsoleSystem::OnEnable() {
    SystemBase::OnEnable();
    engine::DebugConsole::Instance().RegisterAction(kClearSaveDataAction, &ClearSaveDataAndQuit);
}

}  // namespace game
