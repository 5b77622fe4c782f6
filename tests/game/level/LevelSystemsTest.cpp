/*
 * Covers the systems that prepare a level other than its road: the race timer, the level setting,
 * the scene and the player's car. The setting comes first, because the scene load takes its scene
 * name from it; without a settings system the scene load does nothing. Templates, settings and
 * scenes are small files written into the fixture's tree, so a test can break or remove one and
 * check that the load fails with a message naming it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <exception>
#include <string>

#include "engine/core/ExceptionMessage.h"
#include "engine/core/Time.h"
#include "engine/math/Quat.h"
#include "engine/scene/World.h"
#include "framework/scene/SceneComponent.h"
#include "game/car/LevelCarSystem.h"
#include "game/car/PlayerCarEntity.h"
#include "game/data/LevelContentSetting.h"
#include "game/data/LevelContentSettingSystem.h"
#include "game/kernel/GameLogicException.h"
#include "game/level/LevelSceneLoadSystem.h"
#include "game/level/LevelTimerSystem.h"
#include "game/utility/SceneSystem.h"
#include "tests/game/road/LevelFixture.h"

namespace game {
namespace {

using ::testing::HasSubstr;

// The timer needs nothing but running frames, so this uses the plain spine fixture without a
// level.
class LevelTimerSystemTest : public testing::SpineFixture {};

TEST_F(LevelTimerSystemTest, RacingTimeSlowsWithTheTimeScaleWhileWallTimeDoesNot) {
    LevelTimerSystem* timer = SystemBase::New<LevelTimerSystem>();
    // A frame before StartWatch must not count towards the race.
    RunFrame();
    EXPECT_EQ(timer->RealRacingSeconds(), 0.0f);
    timer->StartWatch();
    // At a scale of 0.1, sixty frames of 1/60 s add up to 1 s of real time but only 0.1 s of
    // racing time.
    engine::Time::SetTimeScale(0.1f);
    for (int i = 0; i < 60; ++i) {
        RunFrame(1.0f / 60.0f);
    }
    EXPECT_NEAR(timer->RealRacingSeconds(), 1.0f, 1e-4f);
    EXPECT_NEAR(timer->RacingSeconds(), 0.1f, 1e-5f);

    float elapse = 0.0f;
    float realElapse = 0.0f;
    // Hands both readings out through its reference arguments; they must equal what the timer
    // reports afterwards.
    timer->StopWatch(elapse, realElapse);
    EXPECT_EQ(elapse, timer->RacingSeconds());
    EXPECT_EQ(realElapse, timer->RealRacingSeconds());
    for (int i = 0; i < 30; ++i) {
        RunFrame();
    }
    EXPECT_EQ(timer->RacingSeconds(), elapse);
    EXPECT_EQ(timer->RealRacingSeconds(), realElapse);
    // Starting again begins a new measurement from zero instead of resuming the old one.
    timer->StartWatch();
    EXPECT_EQ(timer->RacingSeconds(), 0.0f);
    // The time scale is global, so it has to be put back or later tests would run slowed down.
    engine::Time::SetTimeScale(1.0f);
}

// Adds the scene service, player data and scene loader to the level fixture, with three levels on
// disk. Levels 1 and 2 share a scene and level 3 has its own, so both keeping and replacing a
// scene can be tested.
class LevelContentSystemsTest : public testing::LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        // The scene component has to be registered before the handles are refreshed, so that the
        // framework picks it up by the time the scene systems are created.
        framework::FrameworkEntry::Register(std::make_unique<framework::SceneComponent>());
        Framework::RefreshServiceHandles();
        SystemBase::New<SceneSystem>();
        data = CreateDataSystem();
        scenes = SystemBase::New<LevelSceneLoadSystem>();
        // Clears the setting that the fixture put in place, so whatever a test sees afterwards
        // came from a file.
        levelSettings->SetLevelContentSettingForTests(nullptr);
        WriteLevel(1, "Level/Meadow");
        WriteLevel(2, "Level/Meadow");
        WriteLevel(3, "Level/Dusk");
        tree.Write("Scene/Level/Meadow.scene", R"({"objects": [{"name": "Ground"}]})");
        tree.Write("Scene/Level/Dusk.scene", R"({"objects": [{"name": "Sand"}]})");
    }

    void WriteLevel(int number, const std::string& scene) {
        tree.Write("Setting/LevelSettings/" + std::to_string(number) + ".asset",
                   R"({"type": "LevelContentSetting", "data": {"sceneName": ")" + scene +
                       R"(", "mainRoadIds": [1, 2]}})");
    }

    // Can only move forward: the level is raised one step at a time, and a number below the
    // current level leaves it unchanged. The setting must be loaded before the scene, which takes
    // its name from it.
    void LoadLevel(int number) {
        while (data->Level() < number) {
            data->IncreaseLevel();
        }
        RunOrThrow(levelSettings->LoadCurrentLevelSettingAsync());
        RunOrThrow(scenes->LoadSceneAsync());
    }

    // Reports presence as 1 or 0, not a true count. It takes the scene's short name, Meadow, and
    // not the path Level/Meadow used in the settings.
    int SceneCount(const std::string& name) const {
        return engine::World::Instance().FindScene(name) != nullptr ? 1 : 0;
    }

    GameDataSystem* data = nullptr;
    LevelSceneLoadSystem* scenes = nullptr;
};

TEST_F(LevelContentSystemsTest, TheSettingOfTheContentLevelIsLoadedAndTheOldOneReleased) {
    LoadLevel(1);
    ASSERT_NE(levelSettings->LevelContentSetting(), nullptr);
    EXPECT_EQ(levelSettings->LevelContentSetting()->SceneName(), "Level/Meadow");
    EXPECT_EQ(levelSettings->LevelContentSetting()->MainRoadIds(),
              (std::vector<std::int32_t>{1, 2}));
    LoadLevel(3);
    EXPECT_EQ(levelSettings->LevelContentSetting()->SceneName(), "Level/Dusk");
    // Only the current level's setting may stay in memory, so the file of level 1 must be released
    // by now.
    EXPECT_FALSE(
        engine::AssetDatabase::Instance().IsLoaded("Assets/Game/Setting/LevelSettings/1.asset"));
}

TEST_F(LevelContentSystemsTest, AMissingLevelSettingFailsNamingItsPath) {
    // The player data starts at level 1, so removing this one file is enough to make the load
    // fail.
    std::filesystem::remove(tree.GameFolder() / "Setting/LevelSettings/1.asset");
    try {
        RunOrThrow(levelSettings->LoadCurrentLevelSettingAsync());
        FAIL() << "expected an exception";
    } catch (const GameLogicException& e) {
        EXPECT_THAT(e.what(), HasSubstr("Setting/LevelSettings/1.asset"));
    }
    EXPECT_EQ(levelSettings->LevelContentSetting(), nullptr);
}

TEST_F(LevelContentSystemsTest, ABrokenLevelSettingFailsNamingTheFileAndTheProblem) {
    const std::string file = "Assets/Game/Setting/LevelSettings/1.asset";
    struct Case {
        const char* content;
        std::string message;
    };
    // Two files have a field of the wrong type, and the third is a well-formed record of another
    // type. For a bad field the message gives its path inside the file.
    const Case cases[] = {
        {R"({"type": "LevelContentSetting", "data": {"mainRoadIds": "x"}})",
         "无法载入" + file + ": /data/mainRoadIds: expected an array"},
        {R"({"type": "LevelContentSetting", "data": {"sceneName": 3}})",
         "无法载入" + file + ": /data/sceneName: expected a string"},
        {R"({"type": "RoadSetting", "data": {}})",
         "无法载入" + file + ": holds a RoadSetting record, not a LevelContentSetting"},
    };
    for (const Case& c : cases) {
        tree.Write("Setting/LevelSettings/1.asset", c.content);
        std::exception_ptr error;
        try {
            RunOrThrow(levelSettings->LoadCurrentLevelSettingAsync());
        } catch (const GameLogicException& e) {
            // The message itself stays what it was; the problem is its cause.
            EXPECT_EQ(std::string(e.what()), "无法载入" + file);
            // Kept for use after the handler, because e.what() gives only the outer message.
            // ExceptionMessage also follows the nested cause and joins the two with a colon.
            error = std::current_exception();
        }
        EXPECT_EQ(engine::ExceptionMessage(error), c.message);
        EXPECT_EQ(levelSettings->LevelContentSetting(), nullptr);
    }
}

TEST_F(LevelContentSystemsTest, ConsecutiveLevelsSharingASceneKeepIt) {
    LoadLevel(1);
    // The address is remembered, since finding a scene of the same name later would not show
    // whether it had been unloaded and loaded again.
    engine::Scene* meadow = engine::World::Instance().FindScene("Meadow");
    ASSERT_NE(meadow, nullptr);
    LoadLevel(2);
    EXPECT_EQ(engine::World::Instance().FindScene("Meadow"), meadow);
    LoadLevel(3);
    // Leaves a few frames for the old scene's unload to finish.
    for (int i = 0; i < 3; ++i) {
        RunFrame();
    }
    EXPECT_EQ(SceneCount("Meadow"), 0);
    EXPECT_EQ(SceneCount("Dusk"), 1);
    EXPECT_EQ(scenes->LoadedSceneName(), std::optional<std::string>("Level/Dusk"));
}

TEST_F(LevelContentSystemsTest, WithoutContentSettingsTheSceneLoadDoesNothing) {
    // With the settings system gone, the scene load must finish without throwing and without
    // recording a scene.
    levelSettings->RemoveSelf();
    RunFrame();
    RunOrThrow(scenes->LoadSceneAsync());
    EXPECT_FALSE(scenes->LoadedSceneName().has_value());
}

class LevelCarSystemTest : public testing::LevelFixture {};

TEST_F(LevelCarSystemTest, ThePlayerCarStandsAtTheOriginFacingForwardWhateverItsTemplateSays) {
    // The template must be written before the load, because the fixture does not provide a car by
    // itself.
    WritePlayerCar();
    LevelCarSystem* cars = SystemBase::New<LevelCarSystem>();
    RunOrThrow(cars->LoadAsync());
    ASSERT_NE(cars->PlayerCar(), nullptr);
    EXPECT_EQ(cars->PlayerCar()->CachedTransform()->Position(), engine::Vector3(0.0f));
    EXPECT_EQ(cars->PlayerCar()->CachedTransform()->Rotation(), engine::Quat::Identity());

    // Fetched before the removal, so the car can still be checked once its system has gone.
    PlayerCarEntity* car = cars->PlayerCar();
    cars->RemoveSelf();
    EXPECT_FALSE(car->Available());
}

TEST_F(LevelCarSystemTest, ACarThatCannotBeShownFailsTheLoadNamingIt) {
    // No car template is written here, so the show fails. The error must carry the car's asset
    // name, and the system must not keep a half-loaded car.
    LevelCarSystem* cars = SystemBase::New<LevelCarSystem>();
    try {
        RunOrThrow(cars->LoadAsync());
        FAIL() << "expected an exception";
    } catch (const GameLogicException& e) {
        EXPECT_THAT(e.what(), HasSubstr("Car/PlayerCar01"));
    }
    EXPECT_EQ(cars->PlayerCar(), nullptr);
}

}  // namespace
}  // namespace game
