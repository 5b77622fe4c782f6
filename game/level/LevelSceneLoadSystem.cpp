/*
 * Swaps the loaded scene when the level's scene name changes, using the stored name as the record
 * of what must be unloaded later.
 */
#include "game/level/LevelSceneLoadSystem.h"

#include "game/data/LevelContentSetting.h"
#include "game/data/LevelContentSettingSystem.h"
#include "game/kernel/GameLogicException.h"
#include "game/utility/SceneSystem.h"

namespace game {

engine::Task<void> LevelSceneLoadSystem::LoadSceneAsync() {
    const LevelContentSettingSystem* settings = LevelContentSettingSystem::Get();
    if (settings == nullptr || settings->LevelContentSetting() == nullptr) {
        co_return;
    }
    const std::string sceneName = settings->LevelContentSetting()->SceneName();
    // An empty optional equals no string, so the first load always gets past this test.
    if (loadedSceneName_ == sceneName) {
        co_return;
    }
    if (loadedSceneName_) {
        SceneUtility::UnloadScene(*loadedSceneName_);
        // Cleared before the load is awaited, so a failed load leaves no name behind and a later
        // call tries again.
        loadedSceneName_.reset();
    }
    const bool loaded = co_await SceneUtility::LoadSceneAsync(sceneName);
    if (!loaded) {
        throw GameLogicException("无法载入场景" + sceneName);
    }
    loadedSceneName_ = sceneName;
}

void LevelSceneLoadSystem::OnDisable() {
    SystemBase::OnDisable();
    if (loadedSceneName_) {
        SceneUtility::UnloadScene(*loadedSceneName_);
        loadedSceneName_.reset();
    }
}

}  // namespace game
