// The opponents' element at the race start: every opponent is given its driving components.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "game/car/AiCarElement.h"
#include "game/kernel/GameLogicException.h"
#include "game/kernel/TypeName.h"
#include "tests/game/car/racing/RacingNpcCarFixture.h"

namespace game::testing {
namespace {

class RacingNpcCarElementTest : public RacingNpcCarFixture {
protected:
    // The start phase does not gain speed without a player car, so the player must stand in the
    // scene before frames are counted; otherwise the driving check below would read a speed of 0.
    void SetUp() override {
        RacingNpcCarFixture::SetUp();
        AddRoad();
        AddPlayer();
    }

    // The element sits on a bare object and knows its cars through SetAllCars alone. The list
    // keeps its order and may hold null, which the error test relies on.
    static RacingNpcCarElement* MakeElement(std::vector<CarBaseEntity*> cars) {
        auto* element =
            engine::GameObject::Create("Opponents")->AddComponent<RacingNpcCarElement>();
        element->SetAllCars(std::move(cars));
        return element;
    }

    // The attached components' class names in the order they update.
    static std::vector<std::string> Updating(const CarBaseEntity* car) {
        std::vector<std::string> names;
        for (const EntityComponentBase* component : car->AttachedComponents()) {
            // The text after the last colon drops the namespaces. A name without a colon survives
            // whole, because npos + 1 wraps to 0.
            std::string name = TypeFullNameOf(*component);
            names.push_back(name.substr(name.rfind(':') + 1));
        }
        return names;
    }
};

// Components of equal priority update in attach order, so the race start's order shows in the
// update order: the stable sort of the listed order by priority.
TEST_F(RacingNpcCarElementTest, TheRaceStartGivesEveryOpponentItsDrivingComponentsInOrder) {
    // This is the expected attach order. It becomes the expected update order after the sort
    // below, so a new driving component has to be entered here at the place where the race start
    // attaches it.
    std::vector<std::string> listed = {"CarLaneContentDetector",
                                       "RacingNpcCarPathFinder",
                                       "RacingNpcCarStartForwardSpeedUpdater",
                                       "RacingNpcCarForwardMovement",
                                       "RacingNpcCarControlInput",
                                       "CarSideMovement",
                                       "CarSteerAngleControl",
                                       "CarVelocityMeter",
                                       "CarDynamicObstacleCollide",
                                       "RacingNpcCarFxPlayer",
                                       "EnemyCarFinishLineDetector"};
    RacingNpcCarEntity* first = AddOpponent({kRacingLaneX[1], 0.0f, 20.0f});
    RacingNpcCarEntity* second = AddOpponent({kRacingLaneX[3], 0.0f, 40.0f});
    MakeElement({first, second})->AddStartRacingComponents();

    // Priorities are read from a real car rather than written down here, so changing a component's
    // priority needs no edit in this test.
    std::map<std::string, int> priority;
    for (const EntityComponentBase* component : first->AttachedComponents()) {
        std::string name = TypeFullNameOf(*component);
        priority[name.substr(name.rfind(':') + 1)] = component->Priority();
    }
    // Equal sizes rule out an extra or a missing component. A component under an unexpected name
    // would then make priority.at throw in the sort, which also fails the test.
    ASSERT_EQ(priority.size(), listed.size());
    // The sort must be stable: components of equal priority keep their listed order, and that is
    // the part that proves the attach order.
    std::stable_sort(listed.begin(), listed.end(),
                     [&](const auto& a, const auto& b) { return priority.at(a) < priority.at(b); });
    EXPECT_EQ(Updating(first), listed);
    EXPECT_EQ(Updating(second), listed);

    // Together they drive: from standstill up to 50 in the first second, in their lanes.
    Frames(64);
    for (RacingNpcCarEntity* car : {first, second}) {
        EXPECT_FLOAT_EQ(Speed(car), 50.0f);
    }
    // A rise from 0 to 50 over one second covers about 25. Stepped by frame it is 24.6 when the
    // car moves before its speed rises and 25.4 when after, so the bound of 24 holds either way.
    EXPECT_GT(Position(first).z, 20.0f + 24.0f);
    EXPECT_GT(Position(second).z, 40.0f + 24.0f);
}

TEST_F(RacingNpcCarElementTest, TheFirstCarOfAnotherKindStopsTheStartAndTheCarsBeforeItKeepTheirs) {
    struct Case {
        const char* name;
        bool withTraffic;
        std::string message;
    };
    for (const Case& c : {Case{"a traffic car", true, "不是RacingNpcCarEntity"},
                          Case{"a missing car", false, "车辆null不是RacingNpcCarEntity"}}) {
        SCOPED_TRACE(c.name);
        RacingNpcCarEntity* before = AddOpponent({kRacingLaneX[1], 0.0f, 20.0f});
        RacingNpcCarEntity* after = AddOpponent({kRacingLaneX[3], 0.0f, 20.0f});
        // The wrong car stands between two good ones, so the checks can tell the cars handled
        // before the error from those after it.
        CarBaseEntity* wrong = c.withTraffic ? AddOtherCar(kTraffic, {0.0f, 0.0f, 60.0f}) : nullptr;
        RacingNpcCarElement* element = MakeElement({before, wrong, after});
        try {
            element->AddStartRacingComponents();
            ADD_FAILURE() << "no error";
        } catch (const GameLogicException& e) {
            // For a real car its object name goes between the prefix and the case's message; for a
            // missing car the message is already complete.
            const std::string expected =
                c.withTraffic ? "车辆" + wrong->GetGameObject().Name() + c.message : c.message;
            EXPECT_EQ(std::string(e.what()), expected);
        }
        // Eleven is the full set listed in the test above: the cars done before the error are not
        // rolled back.
        EXPECT_EQ(before->AttachedComponents().size(), 11u);
        EXPECT_TRUE(after->AttachedComponents().empty());
    }
}

TEST_F(RacingNpcCarElementTest, AnElementWithoutCarsGivesNothing) {
    // The opponent is in the scene but not in the element's list, so it shows that the element
    // does not look for cars by itself.
    RacingNpcCarEntity* bystander = AddOpponent({0.0f, 0.0f, 20.0f});
    EXPECT_NO_THROW(MakeElement({})->AddStartRacingComponents());
    EXPECT_TRUE(bystander->AttachedComponents().empty());
}

}  // namespace
}  // namespace game::testing
