/*
 * Checks how a group of AI cars inside a road content container follows the container's life and
 * the race. The fixture writes container prefabs with two cars into a temporary asset tree, shows
 * them through the entity system and fires the race start event. A counting element records when
 * driving would begin, depending on whether the container is shown before, during or after the
 * race. Other tests cover the restored poses on hiding, a car of the wrong type, and containers
 * made ahead of their first show.
 */
#include "game/car/AiCarElement.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/car/traffic/NpcCarEntity.h"
#include "game/entity/EntitySystem.h"
#include "game/entity/EntityUtility.h"
#include "game/events/OnLevelRaceStartedEventArgs.h"
#include "game/kernel/GameLogicException.h"
#include "game/level/NormalLevelEvaluationNode.h"
#include "game/level/NormalLevelRacingNode.h"
#include "game/road/RoadContentContainerEntity.h"
#include "tests/game/road/LevelFixture.h"

namespace game {
namespace {

// Counts the race starts it is given, so a test sees when traffic would start driving.
class CountingNpcCarElement : public NpcCarElement {
public:
    // Counts first and then runs the real start, so the cars still go through the normal path.
    void AddStartRacingComponents() override {
        ++starts;
        NpcCarElement::AddStartRacingComponents();
    }
    int starts = 0;
};

class AiCarElementTest : public testing::LevelFixture {
protected:
    // The base fixture goes first because it prepares the asset tree that the writes below use.
    // The counting type has to be registered under its name before a prefab that mentions it is
    // instantiated. The shipped setting is copied in so that the cars read real values.
    void SetUp() override {
        LevelFixture::SetUp();
        engine::ComponentRegistry::Instance().Register<CountingNpcCarElement>(
            "CountingNpcCarElement");
        std::ifstream shipped(SourceAssetRoot() / "Game/Setting/CarSettings/NpcCarSetting.asset");
        std::stringstream setting;
        setting << shipped.rdbuf();
        tree.Write("Setting/CarSettings/NpcCarSetting.asset", setting.str());
        WriteTraffic(401, "CountingNpcCarElement");
        WriteTraffic(501, "EnemyCarElement");
    }

    // Writes a container prefab whose root holds both the container and an element of the given
    // type, with two cars as children. The element type is free, but the cars are NpcCarEntity in
    // each prefab, which lets a test pair an element with cars it does not accept.
    void WriteTraffic(int id, const std::string& elementType) {
        const auto car = [](const std::string& name, const std::string& placement) {
            // References are paths from the prefab root, so the body of Car0 is "@Car0/Body"
            // although the component sits on Car0 itself.
            return R"({"name": ")" + name + R"(", )" + placement +
                   R"(, "components": [{"type": "NpcCarEntity", "bodyRoot": "@)" + name +
                   R"(/Body", "npcCarSetting": "Assets/Game/Setting/CarSettings/NpcCarSetting.asset"}],
                   "children": [{"name": "Body"}]})";
        };
        tree.Write("Entity/RoadContent/" + std::to_string(id) + ".prefab",
                   R"({"name": "Traffic", "components": [
                       {"type": "RoadContentContainerEntity", "contentElements": ["@"]},
                       {"type": ")" +
                       elementType + R"(", "allCars": ["@Car0", "@Car1"]}], "children": [)" +
                       car("Car0", R"("position": [3.8, 0, 10], "rotation": [0, 10, 0])") + ", " +
                       car("Car1", R"("position": [-3.8, 0, 30])") + "]}");
    }

    // Runs the asynchronous show to its end and returns the container, or null if it produced no
    // value. A show that never finishes is reported here as a failure.
    RoadContentContainerEntity* Show(int id) {
        auto outcome = Run(EntityUtility::ShowEntityAsync<RoadContentContainerEntity>(
            "RoadContent/" + std::to_string(id), EntityGroupName::RoadContent, nullptr));
        EXPECT_TRUE(outcome->done);
        return outcome->value ? *outcome->value : nullptr;
    }

    // Runs a frame after firing, so that an event queued until the next update has been delivered
    // when the caller looks at the counter.
    void StartRace() {
        Framework::EventComponent()->Fire(this, OnLevelRaceStartedEventArgs::Create());
        RunFrame();
    }
};

TEST_F(AiCarElementTest, TheElementDrivesItsCarsEntityCallbacks) {
    RoadContentContainerEntity* container = Show(401);
    ASSERT_NE(container, nullptr);
    auto* element = container->FindElement<CountingNpcCarElement>();
    ASSERT_NE(element, nullptr);
    ASSERT_EQ(element->AllCars().size(), 2u);
    // The test shows just the container, so these values being set means the element passed the
    // init and show callbacks on to its cars.
    for (CarBaseEntity* car : element->AllCars()) {
        EXPECT_TRUE(car->Available()) << car->Name();
        EXPECT_EQ(car->CachedTransform(), &car->GetGameObject().GetTransform());
    }
    EXPECT_EQ(element->CarOriginLocalPositions()[1], engine::Vector3(-3.8f, 0.0f, 30.0f));
}

TEST_F(AiCarElementTest, TrafficStartsWithTheRaceWhenShownBeforeIt) {
    auto* element = Show(401)->FindElement<CountingNpcCarElement>();
    EXPECT_EQ(element->starts, 0);
    StartRace();
    EXPECT_EQ(element->starts, 1);
}

TEST_F(AiCarElementTest, TrafficShownDuringTheRaceStartsAtOnce) {
    // The race node is entered before the show and no start event is fired afterwards, so the
    // element has to ask the level for its state.
    procedure->EnterNodeForTests(std::make_unique<NormalLevelRacingNode>());
    auto* element = Show(401)->FindElement<CountingNpcCarElement>();
    EXPECT_EQ(element->starts, 1);
}

TEST_F(AiCarElementTest, TrafficShownAfterTheRaceStaysParked) {
    procedure->EnterNodeForTests(std::make_unique<NormalLevelEvaluationNode>());
    auto* element = Show(401)->FindElement<CountingNpcCarElement>();
    // A frame passes before the check, so a late start would be counted too.
    RunFrame();
    EXPECT_EQ(element->starts, 0);
}

TEST_F(AiCarElementTest, HidingRestoresTheCarsAuthoredPosesAndStopsListening) {
    RoadContentContainerEntity* container = Show(401);
    auto* element = container->FindElement<CountingNpcCarElement>();
    CarBaseEntity* car = element->AllCars()[0];
    const engine::Quaternion authored = car->GetGameObject().GetTransform().LocalRotation();
    // Moves the car off its authored pose in position and rotation; Car0 is authored with a turn
    // of 10 degrees, so identity is a real change.
    car->GetGameObject().GetTransform().SetLocalPositionAndRotation(
        engine::Vector3(0.0f, 2.0f, 55.0f), engine::Quat::Identity());

    EntityUtility::HideEntity(container);
    // Checked without running a frame: the poses must be back by the time HideEntity returns.
    EXPECT_EQ(car->GetGameObject().GetTransform().LocalPosition(),
              engine::Vector3(3.8f, 0.0f, 10.0f));
    EXPECT_EQ(car->GetGameObject().GetTransform().LocalRotation(), authored);
    EXPECT_FALSE(car->Available());
    // A listener left behind after hiding would raise the counter here.
    StartRace();
    EXPECT_EQ(element->starts, 0);
}

// Prefab 501 pairs an EnemyCarElement with NpcCarEntity cars. Showing it works; the mismatch comes
// up when the racing components are added, and Car0 is named because it is the first in the list.
TEST_F(AiCarElementTest, ACarOfTheWrongKindStopsTheRaceStartNamingIt) {
    auto* element = Show(501)->FindElement<EnemyCarElement>();
    ASSERT_NE(element, nullptr);
    try {
        element->AddStartRacingComponents();
        FAIL() << "expected an exception";
    } catch (const GameLogicException& e) {
        EXPECT_STREQ(e.what(), "车辆Car0不是EnemyCarEntity");
    }
}

}  // namespace
}  // namespace game

namespace game {
namespace {

TEST_F(AiCarElementTest, AContainerMadeAheadAtTheLoadHasItsCarsSettingsReadThen) {
    // The settings file goes away between the load and the first show: a container made at
    // the load read it then, one made at its show cannot and its cars fail their init. One
    // made at the load while the file was already gone leaves the failure to that init.
    struct Case {
        const char* name;
        int id;
        bool warm;
        bool goneBeforeTheLoad;
        bool initFails;
    };
    // A separate id per case keeps an instance or prefab from one case out of the next.
    WriteTraffic(402, "CountingNpcCarElement");
    WriteTraffic(403, "CountingNpcCarElement");
    const Case cases[] = {{"made at the load", 401, true, false, false},
                          {"made at the show", 402, false, false, true},
                          {"made at the load without its settings", 403, true, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case removed the file, so it is written afresh for each one.
        std::ifstream shipped(SourceAssetRoot() / "Game/Setting/CarSettings/NpcCarSetting.asset");
        std::stringstream setting;
        setting << shipped.rdbuf();
        tree.Write("Setting/CarSettings/NpcCarSetting.asset", setting.str());
        const auto removeSettings = [this] {
            std::filesystem::remove(tree.GameFolder() / "Setting/CarSettings/NpcCarSetting.asset");
        };
        if (c.goneBeforeTheLoad) {
            removeSettings();
        }
        if (c.warm) {
            // The return value is the number of instances made, so 1 confirms that the container
            // exists before the settings go.
            ASSERT_EQ(entitySystem->WarmEntityInstances("RoadContent/" + std::to_string(c.id),
                                                        EntityGroupName::RoadContent, 1),
                      1);
        }
        // Runs in each case. Where the file is already gone, std::filesystem::remove just returns
        // false, so calling it twice does no harm.
        removeSettings();
        // Capturing starts after the load, so only messages from the show are searched for the
        // init failure text.
        engine::ScopedLogCapture log;

        RoadContentContainerEntity* traffic = Show(c.id);

        ASSERT_NE(traffic, nullptr);
        EXPECT_EQ(log.Text().find("初始化失败") != std::string::npos, c.initFails) << log.Text();
        if (!c.initFails) {
            auto* element = traffic->GetGameObject().GetComponent<AiCarElement>();
            ASSERT_NE(element, nullptr);
            ASSERT_EQ(element->AllCars().size(), 2u);
            const auto* car = dynamic_cast<const NpcCarEntity*>(element->AllCars()[0]);
            ASSERT_NE(car, nullptr);
            EXPECT_GT(car->ReachSidePositionMaxDuration(), 0.0f);
        }
        EntityUtility::HideEntity(traffic);
        RunFrame();
        // Drops what the warm-up left in the group before the next case starts.
        entitySystem->FreeWarmInstances(EntityGroupName::RoadContent);
    }
}

}  // namespace
}  // namespace game
