/*
 * Plays levels frame by frame with the autopilot at the controls and judges the sound by what the
 * player recorded: which loop is running and how often a sound was started. The fixture opens the
 * audio device on the null backend and hooks the autopilot into the main loop's input. A test
 * first changes level or save if it needs to, then runs to the first touch, and from there may run
 * on to the evaluation node while the hum is watched. Waits are capped by a frame count, so a
 * stuck game ends in a failed check instead of an endless loop.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "app/Autopilot.h"
#include "engine/audio/AudioDevice.h"
#include "engine/loop/MainLoop.h"
#include "engine/ui/EventSystem.h"
#include "game/data/GameDataSystem.h"
#include "game/kernel/TypeName.h"
#include "game/level/LevelFirstLoadNode.h"
#include "game/level/LevelRacingBaseNode.h"
#include "game/procedure/GameProcedure.h"
#include "game/sound/GameSoundSystem.h"
#include "tests/game/ShippedGameFixture.h"

namespace app {
namespace {

using game::GameSoundSystem;
using game::SoundId;

// The autopilot plays the shipped levels headless while the sound player notes what it
// starts; nothing is listened to.
class SoundTest : public game::testing::ShippedGameFixture {
protected:
    void SetUp() override {
        ShippedGameFixture::SetUp();
        engine::AudioDevice::Instance().Open(engine::AudioBackend::Null);
        Autopilot* pilot = &autopilot;
        // The pilot goes first, so that input it makes can be processed in the same frame. The
        // hook holds a plain pointer to a fixture member and must not run once the fixture is
        // gone.
        engine::MainLoop::Instance().SetInputHook([pilot] {
            pilot->UpdateThisFrame();
            engine::EventSystem::Instance().Process();
        });
    }
    void TearDown() override {
        ShippedGameFixture::TearDown();
        // Closed after the base teardown, so the device is still open while the game goes down.
        engine::AudioDevice::Instance().Close();
        // The device outlives the test, and the muted test leaves its volume at 0.
        engine::AudioDevice::Instance().SetMasterVolume(1.0f);
    }

    std::string NodeName() const {
        const game::ProcedureNodeBase* node = game::GameProcedure::RunningNode();
        const std::string name = node != nullptr ? game::TypeFullName(typeid(*node)) : "none";
        // Without a colon rfind gives npos, and npos + 1 is 0, so "none" comes back whole.
        return name.substr(name.rfind(':') + 1);
    }
    game::LevelRacingBaseNode* Racing() const {
        return dynamic_cast<game::LevelRacingBaseNode*>(game::GameProcedure::RunningNode());
    }
    static GameSoundSystem& Sounds() {
        GameSoundSystem* sounds = GameSoundSystem::Get();
        EXPECT_NE(sounds, nullptr);
        return *sounds;
    }

    // Runs until the race's first touch was handled, checking the hum stays off until then.
    void RunToFirstTouch() {
        // Gives up after 2400 frames; the assertions below the loop tell that apart from a handled
        // touch.
        for (int i = 0; i < 60 * 40 && (Racing() == nullptr || !Racing()->FirstTouchHandled());
             ++i) {
            RunFrame();
            // Asked for directly instead of through Sounds(), because in the first frames the
            // system may not exist yet and that is no failure here.
            const GameSoundSystem* sounds = GameSoundSystem::Get();
            // Checked again after the frame, since the touch may have been handled in it and the
            // hum may then be on.
            if (sounds != nullptr && (Racing() == nullptr || !Racing()->FirstTouchHandled())) {
                ASSERT_FALSE(sounds->IsLoopPlaying(SoundId::EngineHum)) << "before the touch";
            }
        }
        ASSERT_NE(Racing(), nullptr);
        ASSERT_TRUE(Racing()->FirstTouchHandled());
    }

    // Runs until the node is reached, with the hum going all the way.
    bool RunWithHumUntil(const std::string& node, int maxFrames) {
        int quietFrames = 0;
        for (int i = 0; i < maxFrames; ++i) {
            RunFrame();
            // Looked at before the hum is read, so the frame that arrives at the node does not
            // count as quiet.
            if (NodeName() == node) {
                EXPECT_EQ(quietFrames, 0) << "frames of the race without the hum";
                return true;
            }
            quietFrames += Sounds().IsLoopPlaying(SoundId::EngineHum) ? 0 : 1;
        }
        return false;
    }

    // The level after the first: its load is reached before anything of it loads.
    void StartOnTheRaceLevel() {
        for (int i = 0; i < 600 && dynamic_cast<game::LevelFirstLoadNode*>(
                                       game::GameProcedure::RunningNode()) == nullptr;
             ++i) {
            RunFrame();
        }
        ASSERT_NE(game::GameDataSystem::Get(), nullptr);
        game::GameDataSystem::Get()->IncreaseLevel();
    }

    Autopilot autopilot{5};
};

TEST_F(SoundTest, AChaseHumsFromTheFirstTouchRingsItsHitsAndCrashesAndEndsWithTheFinish) {
    RunToFirstTouch();
    EXPECT_TRUE(Sounds().IsLoopPlaying(SoundId::EngineHum));
    // The count stays at 1 as long as the loop is not started again, which the last line of the
    // test relies on.
    EXPECT_EQ(Sounds().PlayCount(SoundId::EngineHum), 1);
    EXPECT_EQ(Sounds().PlayCount(SoundId::Finish), 0);

    ASSERT_TRUE(RunWithHumUntil("ChaseLevelEvaluationNode", 60 * 150)) << NodeName();
    EXPECT_GT(Sounds().PlayCount(SoundId::Hit), 0) << "the enemies are rammed";
    EXPECT_GT(Sounds().PlayCount(SoundId::EnemyCrash), 0);
    EXPECT_EQ(Sounds().PlayCount(SoundId::Finish), 1) << "the last crash ends the chase";
    EXPECT_GT(Sounds().PlayCount(SoundId::Boost), 0) << "the autopilot takes boost strips";
    // The hum fades out with the end of the race and is not started again.
    for (int i = 0; i < 60; ++i) {
        RunFrame();
    }
    EXPECT_FALSE(Sounds().IsLoopPlaying(SoundId::EngineHum));
    EXPECT_EQ(Sounds().PlayCount(SoundId::EngineHum), 1);
}

TEST_F(SoundTest, ARaceEndsWithTheFinishAtTheLine) {
    // Has to come before the run to the touch, while the level to load can still be changed.
    StartOnTheRaceLevel();
    RunToFirstTouch();
    EXPECT_TRUE(Sounds().IsLoopPlaying(SoundId::EngineHum));
    ASSERT_TRUE(RunWithHumUntil("NormalLevelEvaluationNode", 60 * 150)) << NodeName();
    EXPECT_EQ(Sounds().PlayCount(SoundId::Finish), 1);
    EXPECT_EQ(Sounds().PlayCount(SoundId::EnemyCrash), 0) << "a race has no enemy cars";
    for (int i = 0; i < 60; ++i) {
        RunFrame();
    }
    EXPECT_FALSE(Sounds().IsLoopPlaying(SoundId::EngineHum));
}

TEST_F(SoundTest, AMutedSaveDrivesTheSameSilently) {
    // The first frames load the save; mute it before the game starts.
    for (int i = 0; i < 600 && game::GameDataSystem::Get() == nullptr; ++i) {
        RunFrame();
    }
    ASSERT_NE(game::GameDataSystem::Get(), nullptr);
    // The save is changed through the data system, so the wait above must have brought it up
    // first.
    game::GameDataSystem::Get()->SetIsMute(true);
    RunToFirstTouch();
    EXPECT_TRUE(Sounds().Muted());
    // Muting shows in the device's master volume, while the hum's loop still counts as playing.
    EXPECT_FLOAT_EQ(engine::AudioDevice::Instance().MasterVolume(), 0.0f);
    EXPECT_TRUE(Sounds().IsLoopPlaying(SoundId::EngineHum)) << "it runs, unheard";
}

}  // namespace
}  // namespace app
