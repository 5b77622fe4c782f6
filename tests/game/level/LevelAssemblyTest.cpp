/*
 * Runs GameUtility::LoadLevelContentAsync on a small level made for the test and checks the order
 * of its steps, the progress it reports and what remains after a failure. SetUp writes the assets
 * for road, car, camera and road content into the fixture's tree and points the level setting at
 * them. RunOrThrow then runs the load to its end and passes a failure on as an exception, which
 * the failure test catches.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "game/camera/LevelCameraEntity.h"
#include "game/camera/LevelCameraSystem.h"
#include "game/camera/NormalCameraBehaviour.h"
#include "game/car/LevelCarSystem.h"
#include "game/kernel/GameLogicException.h"
#include "game/kernel/SystemEntry.h"
#include "game/kernel/TypeName.h"
#include "game/level/GameUtility.h"
#include "game/level/LevelRoadContentLoadSystem.h"
#include "game/level/LevelRoadSystem.h"
#include "tests/game/road/LevelFixture.h"

namespace game {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Config = LevelContentSetting::RoadSegmentContentConfig;

class LevelAssemblyTest : public testing::LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        WriteRoad(1);
        WritePlayerCar();
        // Copies the shipped camera setting into the test tree, where the camera prefab below
        // finds it: "Setting/..." in the tree is "Assets/Game/Setting/..." in an asset path.
        std::ifstream shipped(SourceAssetRoot() / "Game/Setting/CameraSetting.asset");
        std::stringstream setting;
        setting << shipped.rdbuf();
        tree.Write("Setting/CameraSetting.asset", setting.str());
        tree.Write("Entity/Camera/LevelCamera.prefab",
                   R"({"name": "LevelCamera", "components": [{"type": "LevelCameraEntity",
                       "cameraSetting": "Assets/Game/Setting/CameraSetting.asset"}]})");
        tree.Write("Entity/RoadContent/1.prefab",
                   R"({"name": "Block", "components": [{"type": "RoadContentContainerEntity"}]})");
        // The ids tie the setting to the files: road 1 comes from WriteRoad(1), and content 1 is
        // the prefab written just above.
        level.SetMainRoadIds({1});
        level.SetSegmentContentConfigs({Config(300.0f, 1)});
    }

    std::vector<std::string> LevelSystems() const {
        std::vector<std::string> names;
        for (const SystemBase* system : SystemEntry::Instance()->AvailableSystems()) {
            const std::string name = TypeFullName(typeid(*system));
            // Leaves out two systems that are not part of the expected list. The others keep the
            // order of the registry, which the order check relies on.
            if (name != "game::EntitySystem" && name != "game::LevelContentSettingSystem") {
                names.push_back(name);
            }
        }
        return names;
    }
};

TEST_F(LevelAssemblyTest, TheLevelLoadsInOrderAndReportsItsProgress) {
    std::vector<float> progress;
    RunOrThrow(GameUtility::LoadLevelContentAsync([&progress](float p) { progress.push_back(p); }));
    EXPECT_THAT(progress, ElementsAre(0.3f, 0.6f, 0.7f, 0.8f, 1.0f));
    // The systems are listed in the order they were registered, so this also fixes the order of
    // the load: road, content, car, camera.
    EXPECT_THAT(LevelSystems(),
                ElementsAre("game::LevelRoadSystem", "game::LevelRoadContentLoadSystem",
                            "game::LevelCarSystem", "game::LevelCameraSystem"));
    ASSERT_NE(LevelCameraSystem::Get()->CurrentCamera(), nullptr);
    // The camera must follow the very car object that the car system holds, so the car has to
    // exist by the time the camera gets its target.
    EXPECT_EQ(LevelCameraSystem::Get()->CurrentCamera()->TargetPlayerCar(),
              LevelCarSystem::Get()->PlayerCar());
    EXPECT_TRUE(LevelCameraSystem::Get()->CurrentCamera()->ContainComponent(
        NormalCameraBehaviour::UniqueId()));
}

TEST_F(LevelAssemblyTest, NoProgressCallbackIsFine) {
    RunOrThrow(GameUtility::LoadLevelContentAsync(nullptr));
    EXPECT_NE(LevelCameraSystem::Get(), nullptr);
}

TEST_F(LevelAssemblyTest, AFailingStepStopsTheLoadBeforeTheNextOne) {
    // No prefab was written for content 99, so the content step fails after the road step has
    // succeeded.
    level.SetSegmentContentConfigs({Config(300.0f, 99)});
    std::vector<float> progress;
    try {
        RunOrThrow(
            GameUtility::LoadLevelContentAsync([&progress](float p) { progress.push_back(p); }));
        FAIL() << "expected an exception";
    } catch (const GameLogicException& e) {
        EXPECT_THAT(e.what(), HasSubstr("RoadContent/99"));
    }
    // The finished road step has reported 0.3. The content step throws before 0.6 is reported, and
    // the car system, which comes next, is not created.
    EXPECT_THAT(progress, ElementsAre(0.3f));
    EXPECT_EQ(LevelCarSystem::Get(), nullptr);
}

}  // namespace
}  // namespace game
