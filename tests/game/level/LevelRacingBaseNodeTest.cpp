/*
 * Drives the racing nodes with fired touch and finish-line events and checks the slow motion
 * before the start, the race clock and the move to the evaluation. A fired event takes effect in a
 * following RunFrame, so each test fires, runs a frame and then looks. The first touch creates the
 * timer system and starts the tween back to full speed; the finish line stops that clock if there
 * is one. Time scale, tweens and settings are global, so the fixture sets them up and clears them
 * around each test.
 */
#include "game/level/LevelRacingBaseNode.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>

#include "engine/assets/ReadContext.h"
#include "engine/assets/Record.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenManager.h"
#include "game/data/GameDataSystem.h"
#include "game/data/GameSetting.h"
#include "game/data/SettingUtility.h"
#include "game/events/OnPlayerReachFinishLineEventArgs.h"
#include "game/events/PlayerTouchEvents.h"
#include "game/kernel/GameLogicException.h"
#include "game/level/ChaseLevelRacingNode.h"
#include "game/level/LevelTimerSystem.h"
#include "game/level/NormalLevelEvaluationNode.h"
#include "game/level/NormalLevelRacingNode.h"
#include "game/report/ReportEventSystem.h"
#include "tests/game/SpineFixture.h"

namespace game {
namespace {

class LevelRacingBaseNodeTest : public testing::SpineFixture {
protected:
    void SetUp() override {
        SpineFixture::SetUp();
        Framework::RefreshServiceHandles();
        // The tween manager is shared by the whole process; a tween left over from another test
        // could go on changing the time scale.
        engine::TweenManager::Instance().KillAll();
        engine::ReadContext ctx("test", engine::ReadMode::Lenient);
        engine::ReadRecord(
            engine::Json::parse(
                R"({"tapToStartTimeScale": 0.1, "tapToStartTimeScaleBackTime": 0.5})"),
            setting, ctx);
        // Hands out the address of a fixture member, so TearDown takes it back before the fixture
        // is destroyed.
        SettingUtility::SetGameSetting(&setting);
        // Reports carry the save data's defaults, so the save data is there, in a scratch folder.
        char pattern[] = "/tmp/lanechase-racing-node-XXXXXX";
        // mkdtemp writes the final name over the X characters, which is why pattern is a writable
        // array and not a pointer to a literal.
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dataFolder = pattern;
        engine::Application::SetPersistentDataPath(dataFolder.string());
        SystemBase::New<GameDataSystem>([] { return 1700000000.0; });
        report = SystemBase::New<ReportEventSystem>();
        // The tests begin in slow motion, at the same 0.1 as tapToStartTimeScale above.
        engine::Time::SetTimeScale(0.1f);
    }
    void TearDown() override {
        engine::TweenManager::Instance().KillAll();
        SettingUtility::SetGameSetting(nullptr);
        SpineFixture::TearDown();
        engine::Application::Reset();
        std::error_code error;
        // The overload with an error code does not throw on a file system error, so a folder that
        // cannot be removed does not fail the test.
        std::filesystem::remove_all(dataFolder, error);
    }

    void Touch() {
        Framework::EventComponent()->Fire(
            this, OnPlayerTouchDownEventArgs::Create(nullptr, engine::Vector2(1080.0f, 1920.0f)));
    }

    GameSetting setting;
    std::filesystem::path dataFolder;
    ReportEventSystem* report = nullptr;
};

TEST_F(LevelRacingBaseNodeTest, TheFirstTouchBringsTimeBackToFullSpeedOnWallTime) {
    // 0.05 divides the half second evenly, while 1/7 does not: its fourth step reaches about
    // 0.571, so the tween must end on exactly 1 even when a frame overshoots.
    for (const float frame : {1.0f / 60.0f, 1.0f / 7.0f, 0.05f}) {
        engine::Time::SetTimeScale(0.1f);
        procedure->EnterNodeForTests(std::make_unique<NormalLevelRacingNode>());
        RunFrame(frame);
        EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.1f) << frame;
        Touch();
        RunFrame(frame);
        ASSERT_NE(LevelTimerSystem::Get(), nullptr);
        EXPECT_TRUE(LevelTimerSystem::Get()->TimerRunning());
        // The tween starts in the frame that dispatched the touch and already took its step.
        float elapsed = frame;
        // Runs only the frames that end before the half second. With 0.05 it stops at 0.45; the
        // small margin keeps rounding in the sum from letting in the step that lands on 0.5. At a
        // scale of 0.1, a tween on scaled time would need far longer than this.
        while (elapsed + frame < 0.5f - 1e-4f) {
            RunFrame(frame);
            elapsed += frame;
            EXPECT_LT(engine::Time::TimeScale(), 1.0f) << frame << " at " << elapsed;
        }
        RunFrame(frame);
        RunFrame(frame);
        EXPECT_EQ(engine::Time::TimeScale(), 1.0f) << frame;
        // The timer is removed, and a frame run, so that the next round proves its own touch
        // created one.
        LevelTimerSystem::Get()->RemoveSelf();
        RunFrame(frame);
    }
}

TEST_F(LevelRacingBaseNodeTest, LaterTouchesChangeNothing) {
    // No level is loaded here, so the chase finds no target cars; it says so and runs on
    // without its crash handler, the first touch still its.
    EXPECT_THROW(procedure->EnterNodeForTests(std::make_unique<ChaseLevelRacingNode>()),
                 GameLogicException);
    Touch();
    RunFrame();
    for (int i = 0; i < 60; ++i) {
        RunFrame();
    }
    const float clock = LevelTimerSystem::Get()->RealRacingSeconds();
    // More than the tween's half second has passed, so the first tween can no longer overwrite the
    // scale set next.
    EXPECT_GT(clock, 0.5f);
    engine::Time::SetTimeScale(0.5f);
    Touch();
    RunFrame();
    // A second touch that started the tween again would have moved the scale away from 0.5, and
    // one that restarted the clock would have put it back below the earlier reading.
    EXPECT_EQ(engine::Time::TimeScale(), 0.5f);
    EXPECT_GT(LevelTimerSystem::Get()->RealRacingSeconds(), clock);
    EXPECT_EQ(report->ProgressStartReports(), 1);
}

TEST_F(LevelRacingBaseNodeTest, LeavingBeforeATouchLeavesTheSlowMotionAlone) {
    procedure->EnterNodeForTests(std::make_unique<NormalLevelRacingNode>());
    // Entering null leaves the racing node without starting another, so nothing should answer the
    // touch that follows.
    procedure->EnterNodeForTests(nullptr);
    Touch();
    RunFrame();
    EXPECT_EQ(LevelTimerSystem::Get(), nullptr);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.1f);
}

TEST_F(LevelRacingBaseNodeTest, TheFinishLineStopsTheClockAndLeavesForTheEvaluation) {
    procedure->EnterNodeForTests(std::make_unique<NormalLevelRacingNode>());
    Touch();
    RunFrame();
    for (int i = 0; i < 30; ++i) {
        RunFrame();
    }
    // The pointer is used after the node has changed: the timer system outlives the racing node,
    // so its final time can still be read.
    LevelTimerSystem* timer = LevelTimerSystem::Get();
    ASSERT_TRUE(timer->TimerRunning());
    Framework::EventComponent()->Fire(this, OnPlayerReachFinishLineEventArgs::Create(nullptr));
    RunFrame();
    EXPECT_FALSE(timer->TimerRunning());
    const float clock = timer->RacingSeconds();
    ASSERT_NE(GameProcedure::RunningNode(), nullptr);
    EXPECT_EQ(typeid(*GameProcedure::RunningNode()), typeid(NormalLevelEvaluationNode));
    // The left node no longer listens: a second line changes nothing.
    Framework::EventComponent()->Fire(this, OnPlayerReachFinishLineEventArgs::Create(nullptr));
    RunFrame();
    RunFrame();
    EXPECT_EQ(typeid(*GameProcedure::RunningNode()), typeid(NormalLevelEvaluationNode));
    // An exact comparison is right here, since a stopped clock must not move at all over the extra
    // frames.
    EXPECT_EQ(timer->RacingSeconds(), clock);
}

// The timer system only comes with the first touch, so the finish has to cope with there being
// none and still lead to the evaluation.
TEST_F(LevelRacingBaseNodeTest, ARaceThatEndsBeforeItsFirstTouchHasNoClockToStop) {
    procedure->EnterNodeForTests(std::make_unique<NormalLevelRacingNode>());
    Framework::EventComponent()->Fire(this, OnPlayerReachFinishLineEventArgs::Create(nullptr));
    RunFrame();
    EXPECT_EQ(LevelTimerSystem::Get(), nullptr);
    EXPECT_EQ(typeid(*GameProcedure::RunningNode()), typeid(NormalLevelEvaluationNode));
}

}  // namespace
}  // namespace game
