/*
 * Runs the road content loader against a road whose ends are set by hand and checks which
 * containers it places, where, and when it lets them go. SetUp writes small container prefabs
 * under numeric ids; a test then fills in the level's segment list, target container and repeat
 * flag, and only after that calls Load, because the load works from the settings in place at that
 * moment. Moving the road's front end and running frames makes the loader place more, while moving
 * the rear end makes it drop the oldest. The placement count is a static function and is tested
 * without the fixture.
 */
#include "game/level/LevelRoadContentLoadSystem.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Template.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "framework/entity/EntityComponent.h"
#include "game/car/AiCarElement.h"
#include "game/entity/EntityGroupName.h"
#include "game/events/OnLevelRaceStartedEventArgs.h"
#include "game/kernel/Framework.h"
#include "game/kernel/GameLogicException.h"
#include "game/level/GameUtility.h"
#include "game/level/NormalLevelEvaluationNode.h"
#include "game/level/NormalLevelRacingNode.h"
#include "game/road/RoadContentContainerEntity.h"
#include "game/road/RoadSystem.h"
#include "tests/game/road/LevelFixture.h"

namespace game {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Config = LevelContentSetting::RoadSegmentContentConfig;

// A road whose two ends the test moves by hand.
class MovableRoad : public RoadSystem {
public:
    // Writes the end positions directly, so no road segments are needed. startZ may lie beyond
    // endZ: one test uses that to leave containers behind without asking for new ones.
    void SetEnds(float startZ, float endZ) {
        currentRoadStartPosition = engine::Vector3(0.0f, 0.0f, startZ);
        currentRoadEndPosition = engine::Vector3(0.0f, 0.0f, endZ);
    }
};

// Keeps one hand-moved road and a few prefabs ready for each test. Settings a test changes must be
// set before Load.
class LevelRoadContentLoadSystemTest : public testing::LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        road = SystemBase::New<MovableRoad>();
        // With the front end at 500, the load places containers until the last one is at or beyond
        // it. Segments spaced 300 apart therefore give 300 and 600, and then it stops.
        road->SetEnds(-25.0f, 500.0f);
        // Containers 1 and 2 are bare. 10 and 11 hold the car elements that make a level a chase
        // or a race, and 12 holds an element that does neither.
        WriteContainer(1, "");
        WriteContainer(2, "");
        WriteContainer(10, R"({"type": "EnemyCarElement"})");
        WriteContainer(11, R"({"type": "RacingNpcCarElement"})");
        WriteContainer(12, R"({"type": "StaticObstaclesElement"})");
    }

    // Writes one prefab named Content plus the id, the name tests use to tell containers apart.
    // With an empty element the object has the container component alone; otherwise the container
    // also gets a contentElements list of one entry, and the element follows as the object's
    // second component.
    void WriteContainer(int id, const std::string& element) {
        const std::string elements = element.empty() ? "" : R"(, "contentElements": ["@"])";
        const std::string extra = element.empty() ? "" : ", " + element;
        tree.Write("Entity/RoadContent/" + std::to_string(id) + ".prefab",
                   R"({"name": "Content)" + std::to_string(id) +
                       R"(", "components": [{"type": "RoadContentContainerEntity")" + elements +
                       "}" + extra + "]}");
    }

    // Registers a new loader and runs its initial load to the end; a failed load surfaces as an
    // exception.
    LevelRoadContentLoadSystem* Load() {
        LevelRoadContentLoadSystem* content = SystemBase::New<LevelRoadContentLoadSystem>();
        RunOrThrow(content->LoadInitRoadContentAsync());
        return content;
    }

    // Keeps the loader's own order, oldest container first, so ElementsAre checks the order as
    // well as the positions.
    static std::vector<float> ContainerZs(const LevelRoadContentLoadSystem& content) {
        std::vector<float> zs;
        for (const RoadContentContainerEntity* container : content.RoadContentContainers()) {
            zs.push_back(container->CachedTransform()->Position().z);
        }
        return zs;
    }

    // Set by SetUp for each test and not deleted here.
    MovableRoad* road = nullptr;
};

// The repeat flag in the setting counts only when the target holds no cars: container 10 repeats
// with the flag on or off, while targets 0 and 12 follow it. Container 11 is checked with the flag
// off, where it does not repeat.
TEST_F(LevelRoadContentLoadSystemTest, TheTargetContainerDecidesTheLevelKind) {
    struct Case {
        int targetId;
        bool settingRepeats;
        bool chase;
        bool racing;
        bool repeats;
    };
    const Case cases[] = {
        {0, true, false, false, true},   {0, false, false, false, false},
        {10, false, true, false, true},  {10, true, true, false, true},
        {11, false, false, true, false}, {12, true, false, false, true},
    };
    for (const Case& c : cases) {
        // The first number is a distance from the origin for the target container, so it must end
        // up at z 120.
        level.SetEnemyCarContentConfig(Config(120.0f, c.targetId));
        level.SetInfinityLevel(c.settingRepeats);
        level.SetSegmentContentConfigs({Config(300.0f, 1)});
        LevelRoadContentLoadSystem* content = Load();
        const std::string label = "target " + std::to_string(c.targetId);
        EXPECT_EQ(content->HaveEnemyCars(), c.chase) << label;
        EXPECT_EQ(content->HaveRacingNpcCars(), c.racing) << label;
        EXPECT_EQ(content->IsInfinityLevel(), c.repeats) << label;
        // An id of 0 means the level has no target container, so the pointer stays null.
        if (c.targetId > 0) {
            ASSERT_NE(content->TargetCarContainer(), nullptr) << label;
            EXPECT_FLOAT_EQ(content->TargetCarContainer()->CachedTransform()->Position().z, 120.0f);
        } else {
            EXPECT_EQ(content->TargetCarContainer(), nullptr) << label;
        }
        // The loader of this case must be gone before the next round registers another one.
        content->RemoveSelf();
        RunFrame();
    }
}

TEST_F(LevelRoadContentLoadSystemTest, RepeatingContentFollowsTheRoadEnd) {
    level.SetSegmentContentConfigs({Config(300.0f, 1), Config(300.0f, 2)});
    LevelRoadContentLoadSystem* content = Load();
    EXPECT_THAT(ContainerZs(*content), ElementsAre(300.0f, 600.0f));
    // Both configs are placed, so the index has wrapped from 2 back to 0.
    EXPECT_EQ(content->NextLoadContentIndex(), 0);
    EXPECT_FALSE(content->IsLoading());

    // A front end level with the last container asks for nothing; it has to go beyond it.
    road->SetEnds(-25.0f, 600.0f);
    RunFrame();
    EXPECT_THAT(ContainerZs(*content), ElementsAre(300.0f, 600.0f));

    // Half a unit past 600 is enough. The next container goes 300 beyond the last, at 900, and
    // takes the first config again, hence Content1 and a next index of 1.
    road->SetEnds(-25.0f, 600.5f);
    // Two frames leave time for a request made in the first to be delivered.
    RunFrame();
    RunFrame();
    EXPECT_THAT(ContainerZs(*content), ElementsAre(300.0f, 600.0f, 900.0f));
    EXPECT_EQ(content->RoadContentContainers().back()->GetGameObject().Name(), "Content1");
    EXPECT_EQ(content->NextLoadContentIndex(), 1);
}

TEST_F(LevelRoadContentLoadSystemTest, ANonRepeatingListPlacedBeyondTheRoadEndIsComplete) {
    level.SetInfinityLevel(false);
    // Spacings add up: the second container stands 400 beyond the first, at 700. That already
    // clears the front end at 500, so the load alone uses up the list.
    level.SetSegmentContentConfigs({Config(300.0f, 1), Config(400.0f, 2)});
    LevelRoadContentLoadSystem* content = Load();
    EXPECT_THAT(ContainerZs(*content), ElementsAre(300.0f, 700.0f));
    EXPECT_TRUE(content->CurrentLevelAllContentLoadComplete());
    // Each show request takes a new entity id, so an unchanged last id proves that nothing more
    // was asked for, however far the road grows.
    const std::int32_t lastId = entitySystem->LastEntityId();
    road->SetEnds(-25.0f, 5000.0f);
    for (int i = 0; i < 5; ++i) {
        RunFrame();
    }
    EXPECT_EQ(entitySystem->LastEntityId(), lastId);
}

TEST_F(LevelRoadContentLoadSystemTest, ANonRepeatingListOfThreePlacesThreeContainers) {
    level.SetInfinityLevel(false);
    level.SetSegmentContentConfigs({Config(300.0f, 1), Config(300.0f, 2), Config(300.0f, 1)});
    LevelRoadContentLoadSystem* content = Load();
    // The load stops at 600, beyond the front end at 500, and leaves the third container to the
    // frames that follow.
    EXPECT_THAT(ContainerZs(*content), ElementsAre(300.0f, 600.0f));
    // The first step, to 700, already passes 600 and calls for the container at 900. The remaining
    // steps show that no fourth one follows.
    for (float end = 700.0f; end < 5000.0f; end += 100.0f) {
        road->SetEnds(-25.0f, end);
        RunFrame();
    }
    EXPECT_THAT(ContainerZs(*content), ElementsAre(300.0f, 600.0f, 900.0f));
    EXPECT_TRUE(content->CurrentLevelAllContentLoadComplete());
}

TEST_F(LevelRoadContentLoadSystemTest, ContainersGoOncePassedByTheRoadsRearEndOnePerFrame) {
    level.SetEnemyCarContentConfig(Config(100.0f, 10));
    level.SetSegmentContentConfigs({Config(300.0f, 1), Config(300.0f, 2)});
    LevelRoadContentLoadSystem* content = Load();
    RoadContentContainerEntity* first = content->RoadContentContainers().front();

    // A rear end level with the container at 300 has not passed it yet, so both stay.
    road->SetEnds(300.0f, 500.0f);
    RunFrame();
    EXPECT_EQ(content->RoadContentContainers().size(), 2u);

    // Both containers are now behind the rear end, but one goes per frame: 300 first, then 600.
    // The front end stays at 500, short of the last placement at 600, so nothing new is requested.
    road->SetEnds(700.0f, 500.0f);
    RunFrame();
    EXPECT_THAT(ContainerZs(*content), ElementsAre(600.0f));
    EXPECT_FALSE(first->Available());
    RunFrame();
    EXPECT_TRUE(content->RoadContentContainers().empty());
    // The target container at 100 is behind the rear end too, yet it is kept apart from the
    // trimmed list and stays shown.
    EXPECT_TRUE(content->TargetCarContainer()->Available());
}

TEST_F(LevelRoadContentLoadSystemTest, DisablingHidesEveryContainerAndCancelsTheRequest) {
    level.SetEnemyCarContentConfig(Config(100.0f, 10));
    level.SetSegmentContentConfigs({Config(300.0f, 1), Config(300.0f, 2)});
    LevelRoadContentLoadSystem* content = Load();
    // The pointers are copied so they can still be checked after the loader has let go of its own
    // list.
    std::vector<RoadContentContainerEntity*> shown(content->RoadContentContainers().begin(),
                                                   content->RoadContentContainers().end());
    RoadContentContainerEntity* target = content->TargetCarContainer();
    road->SetEnds(-25.0f, 900.0f);
    // The update is called directly because a whole frame would also run the entity manager, which
    // could deliver the request. Here it has to stay pending until the loader is removed.
    content->OnUpdate(0.0f, 0.0f);
    ASSERT_TRUE(content->IsLoading());
    // The request just made took the newest id, so this identifies it.
    const std::int32_t pending = entitySystem->LastEntityId();

    content->RemoveSelf();
    EXPECT_FALSE(entitySystem->IsEntityLoading(pending));
    for (RoadContentContainerEntity* container : shown) {
        EXPECT_FALSE(container->Available());
    }
    EXPECT_FALSE(target->Available());
    EXPECT_EQ(content->TargetCarContainer(), nullptr);
    // One more frame gives a late delivery the chance to show up after the removal.
    RunFrame();
}

// Containers placed later in the race are read at the load, not during play, and let go with
// the level; a missing one is left to the show that reaches it.
TEST_F(LevelRoadContentLoadSystemTest, EveryNamedContainerIsReadAtTheLoadAndHeldUntilTheUnload) {
    level.SetSegmentContentConfigs(
        {Config(300.0f, 1), Config(400.0f, 2), Config(400.0f, 12), Config(400.0f, 99)});
    // With the front end at 200 the load stops after the container at 300, so 2, 12 and 99 are
    // named by the level but not placed. No prefab exists for 99.
    road->SetEnds(-25.0f, 200.0f);
    // Asks for the template under the path the entity system itself resolves, so the check looks
    // up the same asset that a show would use.
    const auto loaded = [this](int id) {
        return engine::AssetDatabase::Instance().IsLoaded(
            entitySystem->ResolveEntityAssetPath("RoadContent/" + std::to_string(id)),
            engine::Template::StaticType());
    };
    // Not in memory beforehand, so finding it afterwards is the loader's doing.
    EXPECT_FALSE(loaded(12));
    LevelRoadContentLoadSystem* content = Load();
    EXPECT_THAT(ContainerZs(*content), ElementsAre(300.0f));
    EXPECT_TRUE(loaded(2));
    EXPECT_TRUE(loaded(12));
    EXPECT_FALSE(loaded(99));
    content->RemoveSelf();
    RunFrame();
    // Never shown, so nothing but the level held them.
    EXPECT_FALSE(loaded(2));
    EXPECT_FALSE(loaded(12));
}

// For each id, the expected number is the most instances that can stand within one stretch of road
// as long as the reach. Ids 1, 2, 1 spaced 100 apart put the two 1s 200 from each other: a reach
// of 250 covers both and gives 2, while 150 covers neighbours only and gives 1.
TEST(LevelRoadContentLoadSystemCountTest, MostPlacedAtOnceCountsEachIdOverTheReach) {
    using Counts = std::vector<std::pair<std::int32_t, int>>;
    struct Case {
        const char* name;
        std::vector<std::int32_t> ids;
        std::vector<float> spacings;
        float reach;
        bool repeats;
        Counts expected;
    };
    // When the list wraps, ids 1 and 2 run on as 1, 2, 1, 2, so a reach of 250 holds three
    // containers and either id can occur twice. With zero spacing the walk would never leave the
    // reach; the count ends at 64.
    const Case cases[] = {
        {"all different, two fit", {1, 2, 3}, {100, 100, 100}, 150, true, {{1, 1}, {2, 1}, {3, 1}}},
        {"a repeat within reach", {1, 2, 1}, {100, 100, 100}, 250, false, {{1, 2}, {2, 1}}},
        {"a repeat beyond reach", {1, 2, 1}, {100, 100, 100}, 150, false, {{1, 1}, {2, 1}}},
        {"wrapping around", {1, 2}, {100, 100}, 250, true, {{1, 2}, {2, 2}}},
        {"not wrapping", {1, 2}, {100, 100}, 250, false, {{1, 1}, {2, 1}}},
        {"zero spacings stop", {1}, {0}, 10, true, {{1, 64}}},
        {"empty", {}, {}, 100, true, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(
            LevelRoadContentLoadSystem::MostPlacedAtOnce(c.ids, c.spacings, c.reach, c.repeats),
            c.expected)
            << c.name;
    }
}

// A container the load did not place waits built and asleep, so placing it later in the race
// reuses it instead of reading and building its template mid-play; the unload frees it.
TEST_F(LevelRoadContentLoadSystemTest, ContainersPlacedLaterAreBuiltAtTheLoad) {
    level.SetSegmentContentConfigs({Config(300.0f, 1), Config(300.0f, 2), Config(300.0f, 12)});
    road->SetEnds(-25.0f, 500.0f);
    LevelRoadContentLoadSystem* content = Load();
    EXPECT_THAT(ContainerZs(*content), ElementsAre(300.0f, 600.0f));
    framework::EntityGroup* group =
        Framework::EntityComponent()->GetEntityGroup(EntityGroupName::RoadContent);
    const std::string path12 = entitySystem->ResolveEntityAssetPath("RoadContent/12");
    // The count covers instances that are shown and those asleep, so 12 counts although it has not
    // been placed. Without a path it covers the whole group: one for each of the three ids.
    EXPECT_EQ(group->InstanceCount(path12), 1);
    EXPECT_EQ(group->InstanceCount(entitySystem->ResolveEntityAssetPath("RoadContent/1")), 1);
    EXPECT_EQ(group->InstanceCount(), 3);

    // The frame that asks for it shows the warm instance: nothing is loaded or built.
    road->SetEnds(-25.0f, 700.0f);
    RunFrame();
    EXPECT_FALSE(content->IsLoading());
    EXPECT_THAT(ContainerZs(*content), ElementsAre(300.0f, 600.0f, 900.0f));
    EXPECT_EQ(content->RoadContentContainers().back()->GetGameObject().Name(), "Content12");
    EXPECT_TRUE(content->RoadContentContainers().back()->Available());
    EXPECT_EQ(group->InstanceCount(), 3);

    // Streaming on keeps reusing the same three.
    for (float end = 800.0f; end < 3000.0f; end += 100.0f) {
        road->SetEnds(end - 500.0f, end);
        RunFrame();
        RunFrame();
    }
    EXPECT_EQ(group->InstanceCount(), 3);
    content->RemoveSelf();
    RunFrame();
}

TEST_F(LevelRoadContentLoadSystemTest, AWrongTypedStreamedContainerStopsTheLevelsContent) {
    // This prefab has no container component, so it can be read but is not road content.
    tree.Write("Entity/RoadContent/3.prefab", R"({"name": "NotContent"})");
    level.SetSegmentContentConfigs({Config(300.0f, 1), Config(300.0f, 3)});
    // A front end at 100 lets the load place just the container at 300, so the bad one is reached
    // while streaming.
    road->SetEnds(-25.0f, 100.0f);
    LevelRoadContentLoadSystem* content = Load();
    road->SetEnds(-25.0f, 2000.0f);
    for (int i = 0; i < 5; ++i) {
        RunFrame();
    }
    // The bad request is never settled. The loader stays in its loading state and asks for nothing
    // more, though the front end at 2000 calls for further containers.
    EXPECT_TRUE(content->IsLoading());
    EXPECT_THAT(ContainerZs(*content), ElementsAre(300.0f));
}

TEST_F(LevelRoadContentLoadSystemTest, TargetCarsNeedAContainerWithCarElements) {
    try {
        // No loader has been created yet, so there is no target container to take cars from.
        GameUtility::GetCurrentEnemyOrRacingNpcCars();
        FAIL() << "expected an exception";
    } catch (const GameLogicException& e) {
        EXPECT_STREQ(e.what(), "还没有载入目标车辆模块");
    }
    // Container 12 is a valid target but holds only a static obstacle. The second message must
    // name the container's object so the faulty prefab can be found.
    level.SetEnemyCarContentConfig(Config(100.0f, 12));
    Load();
    try {
        GameUtility::GetCurrentEnemyOrRacingNpcCars();
        FAIL() << "expected an exception";
    } catch (const GameLogicException& e) {
        EXPECT_STREQ(e.what(),
                     "目标车辆模块Content12 没有任何 EnemyCarElement或者RacingNpcCarElement");
    }
}

// The answer follows the current procedure node: entering the evaluation node after the racing
// node turns it back to false.
TEST_F(LevelRoadContentLoadSystemTest, TheLevelCountsAsStartedOnlyInARacingNode) {
    EXPECT_FALSE(GameUtility::IsLevelStarted());
    procedure->EnterNodeForTests(std::make_unique<NormalLevelRacingNode>());
    EXPECT_TRUE(GameUtility::IsLevelStarted());
    procedure->EnterNodeForTests(std::make_unique<NormalLevelEvaluationNode>());
    EXPECT_FALSE(GameUtility::IsLevelStarted());
}

}  // namespace
}  // namespace game
