/*
 * Boots the shipped game into level 1 and checks what stands in the scene when the tutorial is
 * reached. The road, its lanes, the content containers, the car and the camera are read from their
 * systems and, where the level's setting gives the numbers, compared with that setting. The
 * percentages shown by the loading screen are checked as one sequence, and a table test covers the
 * mapping behind them without loading anything.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <typeinfo>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/loop/MainLoop.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Text.h"
#include "framework/core/FrameworkEntry.h"
#include "game/boot/GameBootstrap.h"
#include "game/camera/LevelCameraEntity.h"
#include "game/camera/LevelCameraSystem.h"
#include "game/car/LevelCarSystem.h"
#include "game/car/PlayerCarEntity.h"
#include "game/data/GameDataSystem.h"
#include "game/data/LevelContentSetting.h"
#include "game/data/LevelContentSettingSystem.h"
#include "game/kernel/Framework.h"
#include "game/level/LevelFirstLoadNode.h"
#include "game/level/LevelRoadContentLoadSystem.h"
#include "game/level/LevelRoadSystem.h"
#include "game/level/LevelSceneLoadSystem.h"
#include "game/level/TutorialNode.h"
#include "game/procedure/GameProcedure.h"
#include "game/report/ReportEventSystem.h"
#include "game/road/RoadContentContainerEntity.h"
#include "game/road/RoadEntity.h"
#include "game/ui/UIConfig.h"
#include "game/ui/UIUtility.h"
#include "game/ui/forms/CoinForm.h"
#include "game/ui/forms/LoadingForm.h"
#include "game/utility/ResourceUtility.h"
#include "tests/game/ShippedGameFixture.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;

TEST(LevelFirstLoadNodeProgress, AssemblyProgressMapsOntoTwentyToOneHundred) {
    struct Case {
        float p;
        int percent;
    };
    // The values follow 20 + 80 x p: 0.3 gives 44, and 0.504 gives 60.32, shown as 60. Input
    // outside 0 to 1 is held at the ends, so -1 gives 20 and 3 gives 100.
    for (const Case& c :
         {Case{0.0f, 20}, Case{0.3f, 44}, Case{0.6f, 68}, Case{0.7f, 76}, Case{0.8f, 84},
          Case{1.0f, 100}, Case{-1.0f, 20}, Case{3.0f, 100}, Case{0.504f, 60}}) {
        EXPECT_EQ(LevelFirstLoadNode::AssemblyProgressPercent(c.p), c.percent) << c.p;
    }
}

class FirstLevelLoadTest : public testing::ShippedGameFixture {};

TEST_F(FirstLevelLoadTest, LevelOneIsLaidOutBehindTheLoadingScreen) {
    ASSERT_TRUE(RunUntilTutorial(1200));

    // From 20 on, these are the mapped values of the assembly steps 0, 0.3, 0.6, 0.7, 0.8 and 1.
    // The exact list also rules out repeats and steps backwards.
    EXPECT_THAT(loadingProgress, ElementsAre(0, 10, 20, 44, 68, 76, 84, 100));
    EXPECT_FALSE(UIUtility::IsFormOpenedOrOpening(UIFormType::LoadingForm()));
    ASSERT_NE(ReportEventSystem::Get(), nullptr);
    EXPECT_EQ(ReportEventSystem::Get()->LoginLoadingTimeReports(), 1);
    EXPECT_EQ(ReportEventSystem::Get()->LastLoginLoadingLevel(), 1);

    const LevelContentSetting* level = LevelContentSettingSystem::Get()->LevelContentSetting();
    ASSERT_NE(level, nullptr);
    ASSERT_NE(LevelSceneLoadSystem::Get(), nullptr);
    EXPECT_EQ(LevelSceneLoadSystem::Get()->LoadedSceneName(),
              std::optional<std::string>(level->SceneName()));

    const RoadSystem* road = RoadSystem::Get();
    // Get() hands out the base type, so the cast confirms that the level's own kind of road is
    // registered.
    ASSERT_NE(dynamic_cast<const LevelRoadSystem*>(road), nullptr);
    ASSERT_EQ(road->AllRoadEntities().size(), 10u);
    const RoadEntity* previous = nullptr;
    for (const RoadEntity* segment : road->AllRoadEntities()) {
        if (previous != nullptr) {
            // The exit of one segment has to meet the entrance of the next within 0.001, so a gap,
            // an overlap or a wrong order fails here. The first segment has no predecessor to
            // compare with.
            EXPECT_LT(glm::distance(previous->Exit()->Position(), segment->Entrance()->Position()),
                      1e-3f);
        }
        previous = segment;
    }
    const std::vector<float>& lanes = road->RoadLaneCenterPositionXArray();
    ASSERT_EQ(lanes.size(), 5u);
    // Five lanes 3.8 apart around x = 0, which puts the outer ones at 2 x 3.8 = 7.6.
    const float expectedLanes[] = {-7.6f, -3.8f, 0.0f, 3.8f, 7.6f};
    for (std::size_t i = 0; i < lanes.size(); ++i) {
        EXPECT_NEAR(lanes[i], expectedLanes[i], 1e-4f) << i;
    }

    const LevelRoadContentLoadSystem* content = LevelRoadContentLoadSystem::Get();
    ASSERT_NE(content, nullptr);
    // A container id of 0 or less is taken as a level without target cars, and then there is
    // nothing to place.
    if (level->EnemyCarContentConfig().ContainerId() > 0) {
        ASSERT_NE(content->TargetCarContainer(), nullptr);
        EXPECT_FLOAT_EQ(content->TargetCarContainer()->CachedTransform()->Position().z,
                        level->EnemyCarContentConfig().DistanceToLastRoadElement());
    }
    float z = 0.0f;
    std::size_t index = 0;
    // Without this check an empty list would pass the loop below untested.
    ASSERT_FALSE(content->RoadContentContainers().empty());
    for (const RoadContentContainerEntity* container : content->RoadContentContainers()) {
        const auto& configs = level->SegmentContentConfigs();
        // The distances add up, as a container stands its own distance beyond the one before it.
        // The configs repeat when there are more containers than configs: with three configs, the
        // fourth container takes the first one again.
        z += configs[index % configs.size()].DistanceToLastRoadElement();
        EXPECT_FLOAT_EQ(container->CachedTransform()->Position().z, z) << index;
        ++index;
    }
    // z now holds the position of the last container, which must lie at or beyond the end of the
    // road, so the content covers its whole length.
    EXPECT_GE(z, road->CurrentRoadEndPosition().z);

    ASSERT_NE(LevelCarSystem::Get()->PlayerCar(), nullptr);
    EXPECT_EQ(LevelCarSystem::Get()->PlayerCar()->CachedTransform()->Position(),
              engine::Vector3(0.0f));
    ASSERT_NE(LevelCameraSystem::Get()->CurrentCamera(), nullptr);
}

TEST_F(FirstLevelLoadTest, TheCoinCounterIsUpWhenTheLevelHasLoaded) {
    ASSERT_TRUE(RunUntilTutorial(1200));
    const auto* coins = UIUtility::GetForm<CoinForm>(UIFormType::CoinForm());
    ASSERT_NE(coins, nullptr);
    // The counter shows the saved coins as plain digits, without separators or a unit.
    EXPECT_EQ(coins->CoinCountText()->GetText(), std::to_string(GameDataSystem::Get()->Coin()));
}

}  // namespace
}  // namespace game
