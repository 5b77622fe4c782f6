#pragma once

#include <optional>
#include <string>

#include "engine/async/Task.h"
#include "game/kernel/SystemBase.h"

namespace game {

// Keeps the current level's scene loaded. Consecutive levels that share a scene keep it.
class LevelSceneLoadSystem : public SpecificSystemBase<LevelSceneLoadSystem> {
public:
    // Without a content setting system, completes at once. A scene that cannot be loaded
    // fails with GameLogicException naming it.
    engine::Task<void> LoadSceneAsync();
    void OnDisable() override;

    const std::optional<std::string>& LoadedSceneName() const { return loadedSceneName_; }

private:
    std::optional<std::string> loadedSceneName_;
};

}  // namespace game
