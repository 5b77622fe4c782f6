/*
 * Checks the control input component and its place among the other movement components of a car.
 * The first tests compare ids and priorities and show that the player input shares the id of its
 * base class, so a car can hold just one of the two. The rest deal with the pause timer, which
 * PauseControl sets and the car's frames count down, and with the state of an input that comes
 * back from the reference pool.
 */
#include "game/car/CarControlInput.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>

#include "game/car/CarSideMovement.h"
#include "game/car/CarSteerAngleControl.h"
#include "game/car/CarVelocityMeter.h"
#include "game/car/player/CarPlayerControlInput.h"
#include "game/car/player/PlayerCarPreventOutOfRoad.h"
#include "game/entity/EntityComponentPriority.h"
#include "tests/game/car/CarMovementTestSupport.h"

namespace game::car_test {
namespace {

using CarControlInputTest = CarMovementTest;

TEST_F(CarControlInputTest, ComponentsRunAtTheirStageOfTheCarFrame) {
    struct Case {
        const char* name;
        const EntityComponentBase& component;
        std::int32_t id;
        std::int32_t priority;
    };
    // Id and priority belong to the class, so plain local objects are enough and no car is needed.
    const CarControlInput input;
    const CarPlayerControlInput playerInput;
    const CarSideMovement side;
    const CarVelocityMeter meter;
    const CarSteerAngleControl steer;
    const PlayerCarPreventOutOfRoad clamp;
    const Case cases[] = {
        {"CarControlInput", input, CarControlInput::UniqueId(), EntityComponentPriority::Common},
        {"CarPlayerControlInput", playerInput, CarControlInput::UniqueId(),
         EntityComponentPriority::Common},
        {"CarSideMovement", side, CarSideMovement::UniqueId(), EntityComponentPriority::Movement},
        {"CarVelocityMeter", meter, CarVelocityMeter::UniqueId(),
         EntityComponentPriority::AfterMovement},
        {"CarSteerAngleControl", steer, CarSteerAngleControl::UniqueId(),
         EntityComponentPriority::BodyControl},
        {"PlayerCarPreventOutOfRoad", clamp, PlayerCarPreventOutOfRoad::UniqueId(),
         EntityComponentPriority::Common},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.component.ID(), c.id);
        EXPECT_EQ(c.component.Priority(), c.priority);
    }
    // Apart from the input family, every class has an id of its own.
    EXPECT_NE(CarControlInput::UniqueId(), CarSideMovement::UniqueId());
    EXPECT_NE(CarSideMovement::UniqueId(), CarVelocityMeter::UniqueId());
    EXPECT_NE(CarVelocityMeter::UniqueId(), CarSteerAngleControl::UniqueId());
    EXPECT_NE(CarSteerAngleControl::UniqueId(), PlayerCarPreventOutOfRoad::UniqueId());
}

TEST_F(CarControlInputTest, ACarHoldsOneInputOfTheFamilyFoundUnderTheBaseId) {
    TestCar* car = MakeShownCar();
    ASSERT_NE(car, nullptr);
    auto* playerInput = new CarPlayerControlInput();
    car->AddComponent(playerInput);
    EXPECT_EQ(car->GetComponent<CarControlInput>(CarControlInput::UniqueId()), playerInput);
    // Refused even though the class differs from the one attached, because the car compares ids.
    EXPECT_THROW(car->AddComponent(new CarControlInput()), std::invalid_argument);
}

TEST_F(CarControlInputTest, PauseLastsItsTimeAndANewPauseReplacesTheRest) {
    TestCar* car = MakeShownCar();
    ASSERT_NE(car, nullptr);
    auto* input = new CarControlInput();
    car->AddComponent(input);
    EXPECT_FALSE(input->IsPauseControl());

    input->PauseControl(0.5f);
    EXPECT_TRUE(input->IsPauseControl());
    Frame(*car, 0.25f);
    EXPECT_TRUE(input->IsPauseControl());
    // The timer goes 0.5, 0.25, 0, and a pause that has reached exactly 0 counts as over. Quarters
    // are exact in binary floating point, so no rounding blurs the limit.
    Frame(*car, 0.25f);
    EXPECT_FALSE(input->IsPauseControl());

    // A shorter pause cuts a longer one short.
    input->PauseControl(2.0f);
    // If the longer pause were kept, 2.0 - 0.5 = 1.5 seconds would remain after the next frame; if
    // the two were added, 1.75.
    input->PauseControl(0.25f);
    Frame(*car, 0.5f);
    EXPECT_FALSE(input->IsPauseControl());

    // The timer has run well below 0 by now; a new pause is not offset by that.
    Frame(*car, 5.0f);
    // Adding to the old timer would give about -5.25 + 0.25 = -5 and no pause at all, so the new
    // value has to be assigned.
    input->PauseControl(0.25f);
    EXPECT_TRUE(input->IsPauseControl());
}

TEST_F(CarControlInputTest, ThePauseHoldsInFramesWithoutTime) {
    TestCar* car = MakeShownCar();
    ASSERT_NE(car, nullptr);
    auto* input = new CarControlInput();
    car->AddComponent(input);
    input->PauseControl(0.25f);
    for (int i = 0; i < 10; ++i) {
        Frame(*car, 0.0f);
    }
    EXPECT_TRUE(input->IsPauseControl());
}

TEST_F(CarControlInputTest, APooledInputComesBackWithoutTargetOrPause) {
    auto* input = framework::ReferencePool::Acquire<CarPlayerControlInput>();
    input->SetControlPositionX(4.0f);
    input->PauseControl(1.0f);
    // Release has to reset the input, since the pool may hand the same object to the next user. A
    // leftover target or pause would then steer or block a different car.
    framework::ReferencePool::Release(input);
    auto* again = framework::ReferencePool::Acquire<CarPlayerControlInput>();
    EXPECT_EQ(again->ControlPositionX(), 0.0f);
    EXPECT_FALSE(again->IsPauseControl());
    EXPECT_EQ(again->DragDelta(), engine::Vector2(0.0f));
    // Balances the second Acquire, as no car has taken over the input.
    framework::ReferencePool::Release(again);
}

}  // namespace
}  // namespace game::car_test
