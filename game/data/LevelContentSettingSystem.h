#pragma once

#include "engine/async/Task.h"
#include "game/kernel/SystemBase.h"

namespace engine {
class RecordAsset;
}

namespace game {

class LevelContentSetting;

// Holds the content setting of the level being played. Made by the first level load and kept:
// every next level asks it to load again.
class LevelContentSettingSystem : public SpecificSystemBase<LevelContentSettingSystem> {
public:
    // "Setting/LevelSettings/<n>.asset".
    static std::string LevelSettingPath(int contentLevel);

    const game::LevelContentSetting* LevelContentSetting() const { return levelContentSetting_; }

    // Releases the record held so far, then loads the one of the save data's content level.
    // A missing file (or one holding another record) fails with GameLogicException naming it.
    engine::Task<void> LoadCurrentLevelSettingAsync();
    void OnDisable() override;

    // Tests give a level of their own.
    void SetLevelContentSettingForTests(const game::LevelContentSetting* setting) {
        levelContentSetting_ = setting;
    }

private:
    void Unload();

    const game::LevelContentSetting* levelContentSetting_ = nullptr;
    engine::RecordAsset* asset_ = nullptr;
};

}  // namespace game
