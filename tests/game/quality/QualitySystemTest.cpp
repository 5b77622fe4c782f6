/*
 * Drives the quality system with made-up frame times and checks when it lowers the level and what
 * a level changes. OnUpdate takes the scaled and the real frame time: the real one feeds the
 * measured rate, and the scaled one advances the timer that lowers the level after enough time
 * below target. A level then sets the renderer's switches and the size at which the main camera
 * draws. Screen, render settings and the quality setting are global, so the fixture resets them
 * around a test. A second fixture adds a save folder and an event listener, to check that levels
 * are stored and announced.
 */
#include "game/quality/QualitySystem.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/assets/ReadContext.h"
#include "engine/assets/Record.h"
#include "engine/core/Application.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "framework/event/EventComponent.h"
#include "game/camera/GameMainCamera.h"
#include "game/camera/UICamera.h"
#include "game/data/GameDataSystem.h"
#include "game/data/QualitySetting.h"
#include "game/data/SettingUtility.h"
#include "game/events/OnQualityLevelChangedEventArgs.h"
#include "game/kernel/GameLogicException.h"
#include "tests/game/SpineFixture.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using engine::RenderSettings;

// Without a quality setting the system uses its built-in levels, which the tests below rely on:
// targets of 45, 35 and 1 frames a second, widths of 1080, 720 and 480, and 8 seconds below target
// before a level is lost.
class QualitySystemTest : public testing::SpineFixture {
protected:
    void SetUp() override {
        SpineFixture::SetUp();
        engine::Screen::SetSize(1080, 1920);
        RenderSettings::Reset();
        // Has to come before a test creates the system, which reads its levels when it is created.
        SettingUtility::SetQualitySetting(nullptr);
    }
    void TearDown() override {
        SpineFixture::TearDown();
        engine::World::Instance().Reset();
        // A test may have installed the address of a local setting, so the global pointer is
        // cleared before the next test begins.
        SettingUtility::SetQualitySetting(nullptr);
        RenderSettings::Reset();
        engine::Screen::Reset();
    }

    // Frames at a steady rate, as the registry would hand them over: scaled time is the real
    // frame time times the time scale.
    static void Play(QualitySystem& quality, float framesPerSecond, float seconds,
                     float timeScale = 1.0f) {
        const float frame = 1.0f / framesPerSecond;
        // Rounds instead of truncating, so a product that lands just under a whole number does not
        // lose a frame. For example, 7 seconds at 44 frames a second is 308 frames.
        const int frames = static_cast<int>(std::lround(seconds * framesPerSecond));
        for (int i = 0; i < frames; ++i) {
            // With a time scale of 0 the first argument is 0 while the second still carries the
            // real frame time, which is how a paused game looks to the system.
            quality.OnUpdate(frame * timeScale, frame);
        }
    }

    // Plays at a steady rate until the level changes; the scaled seconds it took, or -1 when
    // it did not change within limit seconds.
    static float SecondsUntilTheLevelChanges(QualitySystem& quality, float framesPerSecond,
                                             float limit) {
        const int start = quality.CurrentQualityLevel();
        const float frame = 1.0f / framesPerSecond;
        // Starts at one frame rather than at 0, so the returned time includes the frame on which
        // the level changed. The result is a whole number of frames: at 40 frames a second it
        // moves in steps of 0.025 s, which is why callers allow 0.03.
        for (float t = frame; t <= limit; t += frame) {
            quality.OnUpdate(frame, frame);
            if (quality.CurrentQualityLevel() != start) {
                return t;
            }
        }
        return -1.0f;
    }

    // Both objects get their engine camera before the game component that works with it. They
    // belong to the world, so the reset in TearDown removes them and the returned pointer must not
    // be kept beyond the test.
    static GameMainCamera* MakeCameras() {
        engine::GameObject* ui = engine::GameObject::Create("UICamera");
        ui->AddComponent<engine::Camera>();
        ui->AddComponent<UICamera>();
        engine::GameObject* main = engine::GameObject::Create("MainCamera");
        main->AddComponent<engine::Camera>();
        return main->AddComponent<GameMainCamera>();
    }
};

TEST_F(QualitySystemTest, ARateAtOrAboveTheTargetStaysAtTheBestLevel) {
    // 45 is exactly the target of level 0: the rate has to be below the target, not equal to it,
    // for the timer to run. 60 seconds is far beyond the 8 that would cost a level.
    for (const float fps : {50.0f, 45.0f, 120.0f}) {
        SCOPED_TRACE(fps);
        QualitySystem* quality = SystemBase::New<QualitySystem>();
        Play(*quality, fps, 60.0f);
        EXPECT_EQ(quality->FrameRate(), static_cast<int>(fps));
        EXPECT_EQ(quality->CurrentQualityLevel(), 0);
        // Removes this system before the next pass creates another, so that a pass starts with no
        // measured frames and at level 0.
        quality->RemoveSelf();
    }
}

TEST_F(QualitySystemTest, EightSecondsBelowTargetDegradeOneLevelForGood) {
    QualitySystem* quality = SystemBase::New<QualitySystem>();

    EXPECT_NEAR(SecondsUntilTheLevelChanges(*quality, 40.0f, 20.0f), 8.0f, 0.03f);
    EXPECT_EQ(quality->CurrentQualityLevel(), 1);
    EXPECT_EQ(quality->FrameRate(), 40);

    // Level 1 expects 35: 60 is plenty, and there is no way back up.
    Play(*quality, 60.0f, 30.0f);
    EXPECT_EQ(quality->CurrentQualityLevel(), 1);

    // At 30 the smoothed rate takes a moment to fall below 35; from then on, 8 seconds.
    float belowTargetAt = -1.0f;
    float degradedAt = -1.0f;
    // The rate still averages in the 60-frame-a-second frames, so it sinks gradually. The loop
    // notes when it first drops under 35 and when the level changes. Both stamps are one frame
    // early because t starts at 0, which cancels out in their difference.
    for (float t = 0.0f; t < 20.0f && degradedAt < 0.0f; t += 1.0f / 30.0f) {
        quality->OnUpdate(1.0f / 30.0f, 1.0f / 30.0f);
        if (belowTargetAt < 0.0f && quality->FrameRate() < 35) {
            belowTargetAt = t;
        }
        if (quality->CurrentQualityLevel() == 2) {
            degradedAt = t;
        }
    }
    // If the rate never fell below 35 this would still be -1, and the difference below would mean
    // nothing.
    ASSERT_GE(belowTargetAt, 0.0f);
    EXPECT_NEAR(degradedAt - belowTargetAt, 8.0f, 0.05f);
    ASSERT_NE(quality->CurrentConfig(), nullptr);
    EXPECT_EQ(quality->CurrentConfig()->Resolution(), 480);

    // The last level expects 1 frame a second and never degrades further.
    Play(*quality, 2.0f, 60.0f);
    EXPECT_EQ(quality->CurrentQualityLevel(), 2);
}

TEST_F(QualitySystemTest, OneFastFrameInASlowStretchStartsTheEightSecondsAgain) {
    QualitySystem* quality = SystemBase::New<QualitySystem>();
    Play(*quality, 44.0f, 7.0f);
    EXPECT_NEAR(quality->DegradeTimer(), 7.0f, 0.05f);

    // Just under target, one 5 ms frame lifts the average of the last 60 to 45.
    quality->OnUpdate(0.005f, 0.005f);
    EXPECT_EQ(quality->FrameRate(), 45);
    EXPECT_EQ(quality->DegradeTimer(), 0.0f);

    // The fast frame keeps the average at 45 for the 59 frames it stays among the last 60;
    // the eight seconds start once it has left.
    EXPECT_NEAR(SecondsUntilTheLevelChanges(*quality, 44.0f, 20.0f), 59.0f / 44.0f + 8.0f, 0.03f);
    EXPECT_EQ(quality->CurrentQualityLevel(), 1);
}

TEST_F(QualitySystemTest, APausedGameHoldsTheTimerButStillMeasures) {
    QualitySystem* quality = SystemBase::New<QualitySystem>();
    Play(*quality, 40.0f, 4.0f);
    const float timer = quality->DegradeTimer();
    EXPECT_NEAR(timer, 4.0f, 0.05f);

    // 100 real seconds at 25 frames a second, well under target, but with no scaled time passing.
    // The measured rate follows the real frames, while the timer has nothing to add.
    Play(*quality, 25.0f, 100.0f, 0.0f);
    EXPECT_EQ(quality->FrameRate(), 25);
    EXPECT_EQ(quality->DegradeTimer(), timer) << "neither advanced nor reset";
    EXPECT_EQ(quality->CurrentQualityLevel(), 0);

    // 4 seconds from before the pause and 4.1 after it make 8.1, just over the limit. Neither
    // stretch would be enough alone, so the level changes only if the timer was kept.
    Play(*quality, 40.0f, 4.1f);
    EXPECT_EQ(quality->CurrentQualityLevel(), 1);
}

TEST_F(QualitySystemTest, ScreensWiderThanMaxResolutionAreScaledDownAndEachLevelKeepsTheShape) {
    // The screen, the render scale expected for it, and the preferred camera size at levels 0, 1
    // and 2 in that order.
    struct Case {
        int width;
        int height;
        float renderScale;
        glm::ivec2 sizes[3];
    };
    // The render scale is 1080 over the width of the 9:16 area, at most 1: 1080 / 1440 = 0.75.
    // Heights follow the shape of the shown area and round to the nearest pixel: 480 * 1920 / 1080
    // = 853.3 gives 853, and 480 * 2400 / 1080 = 1066.7 gives 1067. A level that draws straight to
    // the screen reports the size of level 0.
    const Case cases[] = {
        {1440, 2560, 0.75f, {{1080, 1920}, {720, 1280}, {480, 853}}},
        // The 9:16 area of this wide screen is 1080 wide: nothing to scale.
        {1200, 1920, 1.0f, {{1080, 1920}, {720, 1280}, {480, 853}}},
        {2160, 3840, 0.5f, {{1080, 1920}, {720, 1280}, {480, 853}}},
        // A taller phone keeps its own proportions.
        {1080, 2400, 1.0f, {{1080, 2400}, {720, 1600}, {480, 1067}}},
        // A small window shows the 3D scene 540 wide: a level 720 wide would only draw more
        // than it shows, so it draws straight to the screen as well.
        {540, 960, 1.0f, {{1080, 1920}, {1080, 1920}, {480, 853}}},
        {720, 1280, 1.0f, {{1080, 1920}, {1080, 1920}, {480, 853}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        RenderSettings::Reset();
        engine::Screen::SetSize(c.width, c.height);
        QualitySystem* quality = SystemBase::New<QualitySystem>();
        // The scale is expected before a level is applied by hand, so creating the system must
        // already set it.
        EXPECT_FLOAT_EQ(RenderSettings::RenderScale(), c.renderScale);
        for (int level = 0; level < 3; ++level) {
            quality->ApplyQualityLevel(level);
            EXPECT_EQ(quality->GameCameraPreferRenderingSize(), c.sizes[level]) << level;
        }
        // Render scale is global, so the system has to put it back when it goes. Otherwise it
        // would stay in force with no system left to manage it.
        quality->RemoveSelf();
        EXPECT_FLOAT_EQ(RenderSettings::RenderScale(), 1.0f) << "a disabled system gives it back";
    }
}

TEST_F(QualitySystemTest, EachLevelSetsTheRenderersSwitches) {
    struct Case {
        bool hdr;
        bool shadows;
        bool softShadows;
    };
    // Indexed by level: HDR goes first, at level 1, then shadows at level 2. Soft shadows stay on
    // throughout, even where shadows themselves are off.
    const Case cases[] = {{true, true, true}, {false, true, true}, {false, false, true}};
    QualitySystem* quality = SystemBase::New<QualitySystem>();
    // The order goes down, up and down again. Going from 2 to 0 shows that a level also turns
    // switches back on and does not merely switch things off.
    for (int level : {2, 0, 1, 2}) {
        SCOPED_TRACE(level);
        quality->ApplyQualityLevel(level);
        EXPECT_EQ(quality->CurrentQualityLevel(), level);
        EXPECT_EQ(RenderSettings::Hdr(), cases[level].hdr);
        EXPECT_EQ(RenderSettings::Shadows(), cases[level].shadows);
        EXPECT_EQ(RenderSettings::SoftShadows(), cases[level].softShadows);
    }
}

TEST_F(QualitySystemTest, TheMainCameraDrawsAtTheLevelsSize) {
    engine::Screen::SetSize(1440, 2560);
    QualitySystem* quality = SystemBase::New<QualitySystem>();
    GameMainCamera* main = MakeCameras();
    // The cameras were created after the system, so the main camera has to ask for the current
    // level itself. A null texture is the sign for direct drawing.
    EXPECT_EQ(main->TargetRenderTexture(), nullptr) << "level 0 draws straight to the screen";

    quality->ApplyQualityLevel(1);
    ASSERT_NE(main->TargetRenderTexture(), nullptr);
    EXPECT_EQ(main->TargetRenderTexture()->Width(), 720);
    EXPECT_EQ(main->TargetRenderTexture()->Height(), 1280);

    // A camera enabled later starts at the current level's size.
    quality->ApplyQualityLevel(2);
    main->SetEnabled(false);
    // Level 2 was applied before the camera was switched off and on, so the size has to be picked
    // up again on enabling and not just from a change of level.
    main->SetEnabled(true);
    ASSERT_NE(main->TargetRenderTexture(), nullptr);
    EXPECT_EQ(main->TargetRenderTexture()->Width(), 480);

    quality->ApplyQualityLevel(0);
    EXPECT_EQ(main->TargetRenderTexture(), nullptr);
}

TEST_F(QualitySystemTest, AResizedWindowGetsTheCapAndTheLevelsSizeAgain) {
    engine::Screen::SetSize(540, 960);
    QualitySystem* quality = SystemBase::New<QualitySystem>();
    GameMainCamera* main = MakeCameras();
    quality->ApplyQualityLevel(1);
    EXPECT_EQ(main->TargetRenderTexture(), nullptr) << "720 is wider than the window shows";

    engine::Screen::SetSize(1440, 2560);
    // SetSize alone is not enough: the system notices a new screen size in its update, which then
    // sets both the render scale and the camera's texture. One frame at 60 is above the target and
    // cannot lower the level.
    quality->OnUpdate(1.0f / 60.0f, 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(RenderSettings::RenderScale(), 0.75f);
    ASSERT_NE(main->TargetRenderTexture(), nullptr);
    EXPECT_EQ(main->TargetRenderTexture()->Width(), 720);
    EXPECT_EQ(main->TargetRenderTexture()->Height(), 1280);

    // Wide: the UI camera that shows the picture keeps the 9:16 middle.
    engine::Screen::SetSize(1200, 1920);
    quality->OnUpdate(1.0f / 60.0f, 1.0f / 60.0f);
    // The UI camera adjusts its viewport in the world's update, not in the quality system's. On a
    // screen of 1200 by 1920 the game area is 1080 wide, and 1080 / 1200 = 0.9.
    engine::World::Instance().RunUpdate();
    EXPECT_FLOAT_EQ(RenderSettings::RenderScale(), 1.0f);
    EXPECT_NEAR(UICamera::Current()->Camera()->Rect().width, 0.9f, 1e-6f);
    engine::Screen::SetSize(540, 960);
    engine::World::Instance().RunUpdate();
    // 540 by 960 is exactly 9:16, so the viewport covers the whole window again.
    EXPECT_EQ(UICamera::Current()->Camera()->Rect(), engine::Rect(0.0f, 0.0f, 1.0f, 1.0f));
    EXPECT_EQ(quality->CurrentQualityLevel(), 1);
}

TEST_F(QualitySystemTest, ConfigsAreSortedBestFirstAndOnlyConfiguredLevelsApply) {
    QualitySetting setting;
    engine::ReadContext ctx("QualitySetting", engine::ReadMode::Strict);
    // The levels are given as 20, 60, 40 on purpose, so that the order checked below can only come
    // from sorting. The threshold of 2 seconds replaces the usual 8.
    engine::ReadRecord(engine::Json{{"configs",
                                     {{{"targetFrameRate", 20}, {"resolution", 540}},
                                      {{"targetFrameRate", 60}, {"resolution", 1080}},
                                      {{"targetFrameRate", 40}, {"resolution", 810}}}},
                                    {"qualityDegradeCheckTimeThreshold", 2.0}},
                       setting, ctx);
    // Passes the address of a local, which therefore has to live as long as the system uses it. It
    // must be set before the system is created.
    SettingUtility::SetQualitySetting(&setting);
    QualitySystem* quality = SystemBase::New<QualitySystem>();

    std::vector<int> targets;
    for (const QualityConfig& c : quality->Configs()) {
        targets.push_back(c.TargetFrameRate());
    }
    EXPECT_EQ(targets, (std::vector<int>{60, 40, 20}));
    EXPECT_EQ(quality->CurrentConfig()->Resolution(), 1080);
    // 50 is below the 60 that the best level expects, so one level is lost after the configured 2
    // seconds. That leaves level 1, which the last check counts on.
    EXPECT_NEAR(SecondsUntilTheLevelChanges(*quality, 50.0f, 10.0f), 2.0f, 0.03f);

    try {
        // With three levels the valid range is 0 to 2, so 3 is the first value past the end. The
        // check has to come before anything is applied, since the level must still be 1
        // afterwards.
        quality->ApplyQualityLevel(3);
        FAIL() << "no exception";
    } catch (const GameLogicException& e) {
        EXPECT_STREQ(e.what(), "quality level 3 is not configured: there are 3 levels");
    }
    EXPECT_THROW(quality->ApplyQualityLevel(-1), GameLogicException);
    EXPECT_EQ(quality->CurrentQualityLevel(), 1);
}

TEST_F(QualitySystemTest, TheRaceAverageMovesHalfWayToEachFramesRate) {
    struct Case {
        float fps;
        int frames;
        std::vector<int> accepted;
    };
    // Recording starts from 30, and a frame moves the average half of the remaining way. Two
    // frames at 20 give 30, 25, 22.5, which is floored to 22. One frame at 40 gives 35.
    const Case cases[] = {
        // From 30 towards 60, floored: 59 or, once float rounding closes the gap, 60.
        {60.0f, 600, {59, 60}},
        // (30 + 40) / 2: a seeded exponential average, not the mean of the frames.
        {40.0f, 1, {35}},
        {20.0f, 2, {22}},
    };
    QualitySystem* quality = SystemBase::New<QualitySystem>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fps);
        // 60 / fps seconds is 60 frames, which fills the smoothing window with this case's rate
        // before recording starts.
        Play(*quality, c.fps, 60.0f / c.fps);
        quality->StartRecordAverageFrameRate();
        EXPECT_TRUE(quality->IsRecordingAverageFrameRate());
        for (int i = 0; i < c.frames; ++i) {
            quality->OnUpdate(1.0f / c.fps, 1.0f / c.fps);
        }
        const int average = quality->StopRecordAverageFrameRate();
        EXPECT_THAT(average, ::testing::AnyOfArray(c.accepted));
        EXPECT_FALSE(quality->IsRecordingAverageFrameRate());
        // These slow frames come after the stop, so they must not move the stored average. A
        // second stop returns the same number.
        Play(*quality, 10.0f, 1.0f);
        EXPECT_EQ(quality->StopRecordAverageFrameRate(), average) << "no recording, no change";
    }
}

TEST_F(QualitySystemTest, AForcedLevelHoldsWhateverTheFrameRate) {
    QualitySystem* quality = SystemBase::New<QualitySystem>();
    quality->ForceQualityLevel(1);
    EXPECT_TRUE(quality->IsQualityLevelForced());
    // 10 is far below the 35 that level 1 expects, and 60 seconds would be ample to lose a level.
    // Forcing suspends the lowering but not the measuring.
    Play(*quality, 10.0f, 60.0f);
    EXPECT_EQ(quality->CurrentQualityLevel(), 1);
    EXPECT_EQ(quality->FrameRate(), 10);
}

// Adds what saving and announcing need: a fresh data folder for the test and a subscription that
// records the level events in the order they are heard.
class QualitySaveTest : public QualitySystemTest {
protected:
    void SetUp() override {
        QualitySystemTest::SetUp();
        char pattern[] = "/tmp/lanechase-quality-XXXXXX";
        // mkdtemp writes the chosen name over the X characters, so the pattern must be a writable
        // array and not a pointer to a literal.
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder = pattern;
        engine::Application::SetPersistentDataPath(folder.string());
        engine::Application::SetEditor(true);
        // The hub fetches the event service on its first frame.
        RunFrame();
        Framework::EventComponent()->Subscribe(
            OnQualityLevelChangedEventArgs::UniqueId(),
            framework::EventComponent::Handler::Create<&QualitySaveTest::OnQualityLevelChanged>(
                this));
    }
    void TearDown() override {
        // The base fixture goes down first, while the data path is still set and its folder still
        // exists.
        QualitySystemTest::TearDown();
        engine::Application::Reset();
        fs::remove_all(folder);
    }

    void OnQualityLevelChanged(void*, framework::GameEventArgs& e) {
        const auto& args = static_cast<const OnQualityLevelChangedEventArgs&>(e);
        // Copies the two numbers out of the event, so the list does not depend on the event object
        // after the handler returns.
        events.push_back({args.QualityLevel(), args.QualityConfig()->Resolution()});
    }

    int SavedLevel() const {
        // A missing file, broken JSON or an absent key throws here and fails the test, so no
        // default value can pass for a saved level.
        std::ifstream in(folder / "save.dat");
        return nlohmann::json::parse(in).at("QualityLevel").get<int>();
    }

    struct Heard {
        // The defaulted comparison checks both fields, which lets a test compare the whole list of
        // events at once.
        int level;
        int resolution;
        bool operator==(const Heard&) const = default;
    };
    std::vector<Heard> events;
    fs::path folder;
};

TEST_F(QualitySaveTest, TheLevelIsSavedAndAnnounced) {
    // The data system has to exist and hold the level before the quality system is created,
    // because the saved level is read at that point.
    GameDataSystem* data = SystemBase::New<GameDataSystem>();
    data->SetQualityLevel(1);
    QualitySystem* quality = SystemBase::New<QualitySystem>();
    EXPECT_EQ(quality->CurrentQualityLevel(), 1) << "a slow device starts where it left off";
    EXPECT_FALSE(RenderSettings::Hdr());

    quality->ApplyQualityLevel(2);
    EXPECT_EQ(data->QualityLevel(), 2);
    // The data system knows the new level at once, but the events and the file are checked after a
    // frame has run. Two events are expected, since the level applied at start is announced as
    // well.
    RunFrame();
    EXPECT_EQ(events, (std::vector<Heard>{{1, 720}, {2, 480}}));
    EXPECT_EQ(SavedLevel(), 2);
}

TEST_F(QualitySaveTest, ASavedLevelBeyondTheConfiguredOnesStartsAtTheCheapest) {
    GameDataSystem* data = SystemBase::New<GameDataSystem>();
    // 7 lies outside 0 to 2. The start level is brought down to 2, and that value is also written
    // back to the data system in place of the 7.
    data->SetQualityLevel(7);
    QualitySystem* quality = SystemBase::New<QualitySystem>();
    EXPECT_EQ(quality->CurrentQualityLevel(), 2);
    EXPECT_EQ(data->QualityLevel(), 2);
}

}  // namespace
}  // namespace game
