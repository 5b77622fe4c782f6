// The traffic element's race start: NpcCarElement::AddStartRacingComponents on a content
// container's traffic cars.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "framework/event/EventComponent.h"
#include "game/car/AiCarElement.h"
#include "game/car/CarControlInput.h"
#include "game/car/CarSideMovement.h"
#include "game/car/traffic/NpcCarControlInput.h"
#include "game/car/traffic/NpcCarForwardMovement.h"
#include "game/car/traffic/NpcCarFrontCarDetector.h"
#include "game/car/traffic/NpcCarStartMovementDetector.h"
#include "game/events/OnLevelRaceStartedEventArgs.h"
#include "game/level/NormalLevelRacingNode.h"
#include "game/road/RoadContentContainerEntity.h"
#include "tests/game/car/traffic/TrafficCarFixture.h"

namespace game::testing {
namespace {

using ::testing::ElementsAre;

class NpcCarElementTest : public TrafficCarFixture {
protected:
    // Container 401: a car 10 ahead of the origin in lane 3 and one 45 ahead in lane 1, both
    // cruising at 12 and starting at 30 from the player.
    void SetUp() override {
        TrafficCarFixture::SetUp();
        const std::string setting = tree.Write("Setting/CarSettings/NpcCarSetting.asset",
                                               R"({"type": "NpcCarSetting", "data": {}})");
        const auto car = [&](const std::string& name, const std::string& position) {
            return R"({"name": ")" + name + R"(", "position": )" + position +
                   R"(, "components": [{"type": "NpcCarEntity", "bodyRoot": "@)" + name +
                   R"(/Body", "bodyVolumeTransform": "@)" + name +
                   R"(/Body/Volume", "bodyVolumeCollider": "@)" + name +
                   R"(/Body/Volume", "forwardSpeed": 12, "npcCarSetting": ")" + setting +
                   R"("}], "children": [{"name": "Body", "children": [{"name": "Volume",
                   "layer": 14, "position": [0, 0.7, 0], "scale": [2, 1.4, 4.2],
                   "components": [{"type": "BoxCollider"},
                                  {"type": "CarColliderLink", "ownerCar": "@)" +
                   name + R"("}]}]}]})";
        };
        tree.Write("Entity/RoadContent/401.prefab",
                   R"({"name": "Traffic", "components": [
                       {"type": "RoadContentContainerEntity", "contentElements": ["@"]},
                       {"type": "NpcCarElement", "allCars": ["@Near", "@Far"]}], "children": [)" +
                       car("Near", "[3.8, 0, 10]") + ", " + car("Far", "[-3.8, 0, 45]") + "]}");
    }

    RoadContentContainerEntity* ShowContainer() {
        auto outcome = Run(EntityUtility::ShowEntityAsync<RoadContentContainerEntity>(
            "RoadContent/401", EntityGroupName::RoadContent, nullptr));
        EXPECT_TRUE(outcome->done && outcome->value && *outcome->value != nullptr);
        return outcome->value ? *outcome->value : nullptr;
    }
    NpcCarElement* Show() {
        RoadContentContainerEntity* container = ShowContainer();
        return container != nullptr ? container->FindElement<NpcCarElement>() : nullptr;
    }

    // The ids of the car's components in the order they update.
    static std::vector<std::int32_t> Ids(const CarBaseEntity* car) {
        std::vector<std::int32_t> ids;
        for (const EntityComponentBase* component : car->AttachedComponents()) {
            ids.push_back(component->ID());
        }
        return ids;
    }
    static void ExpectDrivingComponents(const CarBaseEntity* car) {
        // Equal priorities update in the order they were added; the side movement comes later.
        EXPECT_THAT(Ids(car), ElementsAre(NpcCarStartMovementDetector::UniqueId(),
                                          NpcCarFrontCarDetector::UniqueId(),
                                          CarControlInput::UniqueId(), CarSideMovement::UniqueId()))
            << car->Name();
        EXPECT_NE(Part<NpcCarControlInput>(car), nullptr) << car->Name();
    }
};

TEST_F(NpcCarElementTest, TheRaceStartGivesEveryCarItsDrivingComponentsInOrder) {
    // Far behind at first, so no car drives off before its components are looked at.
    PlayerCarEntity* player = AddPlayer();
    player->CachedTransform()->SetPosition(engine::Vector3(0.0f, 0.0f, -100.0f));
    NpcCarElement* element = Show();
    ASSERT_NE(element, nullptr);
    ASSERT_EQ(element->AllCars().size(), 2u);
    for (CarBaseEntity* car : element->AllCars()) {
        EXPECT_THAT(Ids(car), ::testing::IsEmpty()) << "parked without a race";
    }

    // The hub hands the event out in the next frame.
    Framework::EventComponent()->Fire(this, OnLevelRaceStartedEventArgs::Create());
    Frame();
    for (CarBaseEntity* car : element->AllCars()) {
        ExpectDrivingComponents(car);
        EXPECT_FLOAT_EQ(Input(car)->ControlPositionX(), X(car)) << "each keeps its lane";
    }

    // With the player at the origin the near car is within 30 and drives off at 12; the far
    // one waits.
    CarBaseEntity* nearCar = element->AllCars()[0];
    CarBaseEntity* farCar = element->AllCars()[1];
    player->CachedTransform()->SetPosition(engine::Vector3(0.0f));
    Frame();
    const float z = CarZ(nearCar);
    Frames(64);
    EXPECT_NEAR(CarZ(nearCar), z + 12.0f, 1e-3f);
    EXPECT_FLOAT_EQ(X(nearCar), 3.8f);
    EXPECT_FLOAT_EQ(CarZ(farCar), 45.0f);
    EXPECT_NE(Part<NpcCarStartMovementDetector>(farCar), nullptr);
}

TEST_F(NpcCarElementTest, TrafficShownDuringTheRaceStartsAtOnce) {
    AddPlayer();
    procedure->EnterNodeForTests(std::make_unique<NormalLevelRacingNode>());
    NpcCarElement* element = Show();
    ASSERT_NE(element, nullptr);
    for (CarBaseEntity* car : element->AllCars()) {
        EXPECT_TRUE(car->ContainComponent(NpcCarFrontCarDetector::UniqueId())) << car->Name();
        EXPECT_TRUE(car->ContainComponent(CarSideMovement::UniqueId())) << car->Name();
    }
    Frame();
    EXPECT_NE(Part<NpcCarForwardMovement>(element->AllCars()[0]), nullptr)
        << "the near car drives off in the first frame";
}

TEST_F(NpcCarElementTest, TrafficShownAsTheRaceStartsGetsItsComponentsOnce) {
    AddPlayer();
    procedure->EnterNodeForTests(std::make_unique<NormalLevelRacingNode>());
    RoadContentContainerEntity* container = ShowContainer();
    ASSERT_NE(container, nullptr);
    NpcCarElement* element = container->FindElement<NpcCarElement>();
    CarBaseEntity* farCar = element->AllCars()[1];
    const auto* input = Part<NpcCarControlInput>(farCar);
    ASSERT_NE(input, nullptr);
    // The start that let the race node run reaches the element only now.
    engine::ScopedLogCapture log;
    Framework::EventComponent()->Fire(this, OnLevelRaceStartedEventArgs::Create());
    Frame();
    EXPECT_EQ(log.Count(), 0) << log.Text();
    EXPECT_EQ(Part<NpcCarControlInput>(farCar), input);
    ExpectDrivingComponents(farCar);

    // Hidden, the cars lose their components; the element shown again gives them anew.
    EntityUtility::HideEntity(container);
    EXPECT_THAT(Ids(farCar), ::testing::IsEmpty());
    element->OnRoadShow();
    ExpectDrivingComponents(farCar);
}

// A queue needs the probe to see the car ahead before the bodies touch: every shipped traffic
// car's probe reaches at least 2 past its nose.
TEST_F(NpcCarElementTest, TheShippedFrontProbeReachesPastTheNoseOfEveryShippedTrafficCar) {
    UseAssetRoot(SourceAssetRoot());
    int cars = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(SourceAssetRoot() / "Game/Entity/RoadContent")) {
        const std::string id = entry.path().stem().string();
        auto outcome = Run(EntityUtility::ShowEntityAsync<RoadContentContainerEntity>(
            "RoadContent/" + id, EntityGroupName::RoadContent, nullptr));
        ASSERT_TRUE(outcome->done && outcome->value && *outcome->value != nullptr) << id;
        const auto* element = (*outcome->value)->FindElement<NpcCarElement>();
        if (element == nullptr) {
            continue;
        }
        for (const CarBaseEntity* car : element->AllCars()) {
            const auto* traffic = dynamic_cast<const NpcCarEntity*>(car);
            ASSERT_NE(traffic, nullptr) << id;
            ++cars;
            EXPECT_GE(traffic->NpcCarSetting().KeepDistanceToFrontCar(),
                      traffic->BodyVolumeSize().z / 2.0f + 2.0f)
                << "container " << id << " car " << car->Name();
        }
    }
    EXPECT_GE(cars, 3);
}

}  // namespace
}  // namespace game::testing
