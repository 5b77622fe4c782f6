/*
 * Entering the node starts a coroutine that nobody awaits: it fades to black, closes the level's
 * screens and then removes its systems, so the teardown stays out of sight. Nothing here leaves
 * the node; a derived class overrides UnloadAsync, awaits this version and adds its own exit.
 */
#include "game/level/UnloadLevelContentBaseNode.h"

#include "game/camera/LevelCameraSystem.h"
#include "game/car/LevelCarSystem.h"
#include "game/kernel/SystemEntry.h"
#include "game/level/LevelRoadContentLoadSystem.h"
#include "game/level/LevelTimerSystem.h"
#include "game/road/RoadSystem.h"
#include "game/ui/UIConfig.h"
#include "game/ui/UIUtility.h"

namespace game {

void UnloadLevelContentBaseNode::OnEnter() {
    // A virtual call, so a derived node's longer sequence runs from here.
    UnloadAsync().Forget();
}

engine::Task<void> UnloadLevelContentBaseNode::UnloadAsync() {
    // Taken before the first wait, because after it this node may already be freed and Life()
    // could not be called.
    const LifeToken::Watcher life = Life();
    co_await UIUtility::ShowBlackMaskAsync(kFadeSeconds);
    if (life.expired()) {
        co_return;
    }
    CloseCommonForms();
    RemoveCommonSystems();
}

void UnloadLevelContentBaseNode::CloseCommonForms() {
    UIUtility::CloseForm(UIFormType::ControlForm());
    UIUtility::CloseForm(UIFormType::CoinForm());
    UIUtility::CloseForm(UIFormType::EvaluationForm());
    UIUtility::CloseForm(UIFormType::CarIndicatorForm());
}

void UnloadLevelContentBaseNode::RemoveCommonSystems() {
    // The content goes before the road it lies on; each removal hides what the system shows.
    SystemEntry::RemoveSystem(LevelRoadContentLoadSystem::UniqueId());
    SystemEntry::RemoveSystem(RoadSystem::UniqueId());
    SystemEntry::RemoveSystem(LevelCarSystem::UniqueId());
    SystemEntry::RemoveSystem(LevelCameraSystem::UniqueId());
    SystemEntry::RemoveSystem(LevelTimerSystem::UniqueId());
}

}  // namespace game
