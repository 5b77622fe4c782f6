/*
 * Checks that the traffic car's control input takes its target X from where the car stands when
 * the input is added and keeps it from then on, whichever kind of car carries it.
 */
#include "game/car/traffic/NpcCarControlInput.h"

#include <gtest/gtest.h>

#include "game/car/CarSideMovement.h"
#include "tests/game/car/traffic/TrafficCarFixture.h"

namespace game::testing {
namespace {

TEST_F(TrafficCarFixture, TheTrafficInputHoldsTheLaneTheCarIsInAsTheCarsOneInput) {
    NpcCarEntity* car = AddTraffic(engine::Vector3(3.8f, 0.0f, 20.0f));
    car->AddComponent(new NpcCarControlInput());
    CarControlInput* input = Input(car);
    ASSERT_NE(dynamic_cast<NpcCarControlInput*>(input), nullptr) << "found under the input's id";
    EXPECT_EQ(static_cast<NpcCarControlInput*>(input)->OwnerCar(), car);
    EXPECT_FLOAT_EQ(input->ControlPositionX(), 3.8f);

    // Knocked off its line by something else, the car is steered back to the lane.
    car->CachedTransform()->SetPosition(engine::Vector3(5.0f, 0.0f, 20.0f));
    // The input only names a target; this component does the moving. Its 128 frames are two
    // seconds, enough to bring the car from 5.0 back to 3.8.
    car->AddComponent(new CarSideMovement());
    Frames(128);
    EXPECT_FLOAT_EQ(input->ControlPositionX(), 3.8f);
    EXPECT_NEAR(X(car), 3.8f, 1e-3f);
}

TEST_F(TrafficCarFixture, AnotherKindOfCarKeepsItsTargetWithoutAnOwnerCar) {
    CarBaseEntity* opponent = AddOtherCar(kOpponent, engine::Vector3(-3.8f, 0.0f, 0.0f));
    opponent->InternalShow(nullptr);
    opponent->AddComponent(new NpcCarControlInput());
    auto* input = Part<NpcCarControlInput>(opponent);
    ASSERT_NE(input, nullptr);
    // The owner is null for a car that is not a traffic car, yet the target still comes from its
    // position.
    EXPECT_EQ(input->OwnerCar(), nullptr);
    EXPECT_FLOAT_EQ(input->ControlPositionX(), -3.8f);
}

}  // namespace
}  // namespace game::testing
