/*
 * Runs the actions that DebugConsoleSystem adds to the console and checks what each one changes. A
 * test starts the systems it needs with SystemBase::New, triggers an action by its exact name
 * through RunAction, then reads the effect back from the save data, the audio device, the open
 * forms or the main loop's quit flag. The console is a singleton that outlives a test, so it is
 * cleared on both sides of the tests here. The last test skips the game systems and checks the
 * console's own naming rules.
 */
#include "game/boot/DebugConsoleSystem.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Application.h"
#include "engine/core/DebugConsole.h"
#include "engine/core/Log.h"
#include "game/data/GameDataSystem.h"
#include "game/sound/GameSoundSystem.h"
#include "game/ui/forms/AppScoreForm.h"
#include "tests/game/SpineFixture.h"
#include "tests/game/ui/forms/PopupTestSupport.h"

namespace game {
namespace {

namespace fs = std::filesystem;

class DebugConsoleSystemTest : public testing::SpineFixture {
protected:
    void SetUp() override {
        SpineFixture::SetUp();
        // mkdtemp overwrites the X characters in place, so this has to be a writable array rather
        // than a pointer to a literal.
        char pattern[] = "/tmp/lanechase-console-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder = pattern;
        engine::Application::SetPersistentDataPath(folder.string());
        engine::Application::SetDeviceUniqueIdentifier("device-A");
        engine::DebugConsole::Instance().Clear();
    }
    void TearDown() override {
        engine::DebugConsole::Instance().Clear();
        SpineFixture::TearDown();
        // The mute test drives this shared volume to 0, and a failure halfway through would
        // otherwise leave later tests silent.
        engine::AudioDevice::Instance().SetMasterVolume(1.0f);
        engine::Application::Reset();
        fs::remove_all(folder);
    }
    fs::path folder;
};

TEST_F(DebugConsoleSystemTest, TheClearSaveActionIsRegisteredWhenTheSystemStarts) {
    EXPECT_FALSE(engine::DebugConsole::Instance().HasAction("清空存档"));
    SystemBase::New<DebugConsoleSystem>();
    // Comparing the whole list pins the order too, and an extra action fails the test.
    EXPECT_EQ(engine::DebugConsole::Instance().ActionNames(),
              (std::vector<std::string>{"清空存档", "打开评价窗口", "切换静音"}));
}

TEST_F(DebugConsoleSystemTest, TheMuteActionFlipsTheSaveAndIsHeardAtOnce) {
    GameDataSystem* data = SystemBase::New<GameDataSystem>();
    auto* sounds = SystemBase::New<GameSoundSystem>();
    SystemBase::New<DebugConsoleSystem>();
    ASSERT_FALSE(data->IsMute());
    ASSERT_FLOAT_EQ(engine::AudioDevice::Instance().MasterVolume(), 1.0f);
    // No frame runs between the action and the checks, so the save flag, the sound system and the
    // volume must all change inside RunAction. The volume goes 1 to 0 here and back to 1 on the
    // second run.
    EXPECT_TRUE(engine::DebugConsole::Instance().RunAction("切换静音"));
    EXPECT_TRUE(data->IsMute());
    EXPECT_TRUE(sounds->Muted());
    EXPECT_FLOAT_EQ(engine::AudioDevice::Instance().MasterVolume(), 0.0f);
    EXPECT_TRUE(engine::DebugConsole::Instance().RunAction("切换静音"));
    EXPECT_FALSE(data->IsMute());
    EXPECT_FLOAT_EQ(engine::AudioDevice::Instance().MasterVolume(), 1.0f);
    EXPECT_FALSE(engine::MainLoop::Instance().QuitRequested());
}

// No GameDataSystem is created here, so the action has to cope with its absence and must not write
// a save file on the way out.
TEST_F(DebugConsoleSystemTest, WithoutSaveDataTheActionOnlyQuits) {
    SystemBase::New<DebugConsoleSystem>();
    EXPECT_TRUE(engine::DebugConsole::Instance().RunAction("清空存档"));
    EXPECT_TRUE(engine::MainLoop::Instance().QuitRequested());
    EXPECT_FALSE(fs::exists(folder / "save.dat"));
}

TEST_F(DebugConsoleSystemTest, TheActionClearsTheSaveDataAndQuits) {
    GameDataSystem* data = SystemBase::New<GameDataSystem>();
    // Moves the balance off its default first; otherwise the final comparison could pass with
    // nothing cleared.
    data->IncreaseCoin(500);
    data->SaveData();
    SystemBase::New<DebugConsoleSystem>();
    engine::DebugConsole::Instance().RunAction("清空存档");
    EXPECT_EQ(data->Coin(), PersistenceData{}.coin);
    EXPECT_TRUE(engine::MainLoop::Instance().QuitRequested());
}

// The console over the shipped forms.
class DebugConsoleRatingWindowTest : public testing::PopupFixture {
protected:
    void SetUp() override {
        PopupFixture::SetUp();
        engine::DebugConsole::Instance().Clear();
        // Must follow Clear, which would otherwise drop the actions this system registers.
        SystemBase::New<DebugConsoleSystem>();
    }
    void TearDown() override {
        engine::DebugConsole::Instance().Clear();
        PopupFixture::TearDown();
    }
};

TEST_F(DebugConsoleRatingWindowTest, TheRatingWindowOpensOverTheScreensOnceTheyHaveSettled) {
    // The result only says that the action was found and run; the window itself appears many
    // frames later.
    EXPECT_TRUE(engine::DebugConsole::Instance().RunAction("打开评价窗口"));
    // A screen on its way holds the window back.
    RunFrames(20);
    UIUtility::OpenForm(UIFormType::ControlForm());
    RunFrames(20);
    // Forty frames after the request the window is not even opening, because ControlForm was
    // opened at frame 20. Twenty frames more and it must be up.
    EXPECT_FALSE(UIUtility::IsFormOpenedOrOpening(UIFormType::AppScoreForm()));
    RunFrames(20);
    ASSERT_NE(UIUtility::GetForm<AppScoreForm>(UIFormType::AppScoreForm()), nullptr);
    // Run again while it is up, it leaves the window alone instead of failing.
    engine::ScopedLogCapture log;
    EXPECT_TRUE(engine::DebugConsole::Instance().RunAction("打开评价窗口"));
    // Gives a delayed second open enough frames to happen, so that its duplicate-open message
    // would reach the captured log.
    RunFrames(40);
    EXPECT_EQ(log.Text().find("重复打开UI界面"), std::string::npos) << log.Text();
    EXPECT_FALSE(engine::MainLoop::Instance().QuitRequested());
}

TEST(DebugConsoleTest, UnknownActionsAreReportedAndNamesAreUnique) {
    engine::DebugConsole& console = engine::DebugConsole::Instance();
    console.Clear();
    int runs = 0;
    console.RegisterAction("a", [&] { runs += 1; });
    // Registering a name again replaces the first callback: one run gives 10, where keeping the
    // first would give 1 and running both 11.
    console.RegisterAction("a", [&] { runs += 10; });
    EXPECT_TRUE(console.RunAction("a"));
    EXPECT_FALSE(console.RunAction("b"));
    EXPECT_EQ(runs, 10);
    EXPECT_EQ(console.ActionNames().size(), 1u);
    // The callbacks hold a reference to the local counter, so they must be gone before it leaves
    // scope.
    console.Clear();
}

}  // namespace
}  // namespace game
