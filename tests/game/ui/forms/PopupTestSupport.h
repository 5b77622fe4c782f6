#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/ReadContext.h"
#include "engine/assets/Record.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/ui/EventSystem.h"
#include "game/data/GameDataSystem.h"
#include "game/data/GameSetting.h"
#include "game/data/LevelContentSetting.h"
#include "game/data/LevelContentSettingSystem.h"
#include "game/data/SettingUtility.h"
#include "game/report/ReportEventSystem.h"
#include "tests/game/ui/UITestSupport.h"

namespace game::testing {

// A record read from JSON, as its asset would give it.
template <typename T>
T ReadTestRecord(const engine::Json& data) {
    T record;
    engine::ReadContext ctx("test record", engine::ReadMode::Strict);
    engine::ReadRecord(data, record, ctx);
    return record;
}

// One hint as a level's content writes it.
inline engine::Json Hint(const std::string& title, const std::string& content,
                         const std::string& highlight = "", const std::string& color = "#FF0000") {
    return {{"hintTitle", title},
            {"hintContent", content},
            {"changeColorContent", highlight},
            {"changeColor", color}};
}

// The shipped forms on a 1080 x 1920 screen at 160 dpi, with the save data, the game settings,
// the current level's content and the report system in place; pointers go through the real
// event system.
class PopupFixture : public UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        UseAssetRoot(SourceAssetRoot());
        engine::Screen::SetSize(1080, 1920);
        engine::Screen::SetDpi(160.0f);
        data = CreateDataSystem();
        data->SetMaxLevelCountSource([this] { return setting.MAXLevelCount(); });
        UseGameSetting({{"maxLevelCount", 20}, {"barriadesNormalLevel", 3}, {"raceLevel", 2}});
        levelSettings = SystemBase::New<LevelContentSettingSystem>();
        levelSettings->SetLevelContentSettingForTests(&level);
        report = SystemBase::New<ReportEventSystem>();
    }
    void TearDown() override {
        engine::EventSystem::Instance().Reset();
        UIFixture::TearDown();
        engine::Screen::Reset();
    }

    void UseGameSetting(const engine::Json& json) {
        setting = ReadTestRecord<GameSetting>(json);
        SettingUtility::SetGameSetting(&setting);
    }
    void UseHints(const std::vector<engine::Json>& hints) {
        level = ReadTestRecord<LevelContentSetting>({{"uiHintList", hints}});
    }
    // Moves both level counters on until the ever-growing one reaches currentLevel.
    void GoToLevel(int currentLevel) {
        while (data->CurrentLevel() < currentLevel) {
            data->IncreaseLevel();
        }
    }

    void RunFrames(int count, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < count; ++i) {
            RunFrame(dt);
        }
    }
    // Delivers the queued pointer input, as the host does at the start of a frame, and runs
    // that frame.
    void RunInputFrame() {
        engine::EventSystem::Instance().Process();
        RunFrame();
    }
    // A finger down and up again at the point within one frame.
    void Tap(engine::Vector2 point, int pointerId = 0) {
        engine::EventSystem::Instance().PointerDown(pointerId, point);
        engine::EventSystem::Instance().PointerUp(pointerId, point);
        RunInputFrame();
    }
    static engine::Vector2 ScreenCentre() { return {540.0f, 960.0f}; }

    template <typename T>
    T* Open(int formType) {
        auto opened = Run(UIUtility::OpenFormAsync<T>(formType));
        EXPECT_TRUE(opened->done) << opened->ErrorMessage();
        return opened->done && opened->value ? *opened->value : nullptr;
    }

    GameSetting setting;
    LevelContentSetting level;
    GameDataSystem* data = nullptr;
    LevelContentSettingSystem* levelSettings = nullptr;
    ReportEventSystem* report = nullptr;
};

}  // namespace game::testing
