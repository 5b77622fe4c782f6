#include "game/car/AiCarElement.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/car/traffic/NpcCarEntity.h"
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
    void AddStartRacingComponents() override {
        ++starts;
        NpcCarElement::AddStartRacingComponents();
    }
    int starts = 0;
};

class AiCarElementTest : public testing::LevelFixture {
protected:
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

    void WriteTraffic(int id, const std::string& elementType) {
        const auto car = [](const std::string& name, const std::string& placement) {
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

    RoadContentContainerEntity* Show(int id) {
        auto outcome = Run(EntityUtility::ShowEntityAsync<RoadContentContainerEntity>(
            "RoadContent/" + std::to_string(id), EntityGroupName::RoadContent, nullptr));
        EXPECT_TRUE(outcome->done);
        return outcome->value ? *outcome->value : nullptr;
    }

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
    procedure->EnterNodeForTests(std::make_unique<NormalLevelRacingNode>());
    auto* element = Show(401)->FindElement<CountingNpcCarElement>();
    EXPECT_EQ(element->starts, 1);
}

TEST_F(AiCarElementTest, TrafficShownAfterTheRaceStaysParked) {
    procedure->EnterNodeForTests(std::make_unique<NormalLevelEvaluationNode>());
    auto* element = Show(401)->FindElement<CountingNpcCarElement>();
    RunFrame();
    EXPECT_EQ(element->starts, 0);
}

TEST_F(AiCarElementTest, HidingRestoresTheCarsAuthoredPosesAndStopsListening) {
    RoadContentContainerEntity* container = Show(401);
    auto* element = container->FindElement<CountingNpcCarElement>();
    CarBaseEntity* car = element->AllCars()[0];
    const engine::Quaternion authored = car->GetGameObject().GetTransform().LocalRotation();
    car->GetGameObject().GetTransform().SetLocalPositionAndRotation(
        engine::Vector3(0.0f, 2.0f, 55.0f), engine::Quat::Identity());

    EntityUtility::HideEntity(container);
    EXPECT_EQ(car->GetGameObject().GetTransform().LocalPosition(),
              engine::Vector3(3.8f, 0.0f, 10.0f));
    EXPECT_EQ(car->GetGameObject().GetTransform().LocalRotation(), authored);
    EXPECT_FALSE(car->Available());
    StartRace();
    EXPECT_EQ(element->starts, 0);
}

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
