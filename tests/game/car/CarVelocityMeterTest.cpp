#include "game/car/CarVelocityMeter.h"

#include <gtest/gtest.h>

#include "engine/scene/Transform.h"
#include "game/car/CarControlInput.h"
#include "game/car/CarSideMovement.h"
#include "game/car/CarSteerAngleControl.h"
#include "tests/engine/math/MathTestHelpers.h"
#include "tests/game/car/CarMovementTestSupport.h"

namespace game::car_test {
namespace {

using CarVelocityMeterTest = CarMovementTest;
using engine::Vector3;
using engine::testing::VectorsNear;

TEST_F(CarVelocityMeterTest, TheFirstVelocityCoversTheMovementSinceAttach) {
    TestCar* car = MakeShownCar(Vector3(1.0f, 2.0f, 3.0f));
    ASSERT_NE(car, nullptr);
    auto* meter = new CarVelocityMeter();
    car->AddComponent(meter);
    EXPECT_EQ(meter->Velocity(), Vector3(0.0f));

    car->GetTransform().SetPosition(Vector3(2.0f, 2.0f, 6.0f));
    Frame(*car, 0.5f);
    EXPECT_TRUE(VectorsNear(meter->Velocity(), Vector3(2.0f, 0.0f, 6.0f)));

    car->GetTransform().SetPosition(Vector3(2.0f, 2.5f, 6.0f));
    Frame(*car, 0.25f);
    EXPECT_TRUE(VectorsNear(meter->Velocity(), Vector3(0.0f, 2.0f, 0.0f)));
}

TEST_F(CarVelocityMeterTest, AFrameWithoutTimeKeepsTheVelocityAndTheStartingPoint) {
    TestCar* car = MakeShownCar();
    ASSERT_NE(car, nullptr);
    auto* meter = new CarVelocityMeter();
    car->AddComponent(meter);
    car->GetTransform().SetPosition(Vector3(0.0f, 0.0f, 1.0f));
    Frame(*car, 0.1f);
    ASSERT_TRUE(VectorsNear(meter->Velocity(), Vector3(0.0f, 0.0f, 10.0f)));

    car->GetTransform().SetPosition(Vector3(0.0f, 0.0f, 3.0f));
    Frame(*car, 0.0f);
    EXPECT_TRUE(VectorsNear(meter->Velocity(), Vector3(0.0f, 0.0f, 10.0f)));

    // The next real frame measures from where the last one did.
    Frame(*car, 0.5f);
    EXPECT_TRUE(VectorsNear(meter->Velocity(), Vector3(0.0f, 0.0f, 4.0f)));
}

// Attached in the order the race start uses, the components still run input, movement,
// meter, steering, so the meter and the yaw see the move of the very same frame.
TEST_F(CarVelocityMeterTest, MeterAndSteeringSeeTheSideMoveOfTheSameFrame) {
    TestCar* car = MakeShownCar();
    ASSERT_NE(car, nullptr);
    car->reachSidePositionMaxDuration = 1.0f;
    car->sideSpeedStartDecelerateDistance = 0.0f;
    car->steerProperty = SteerPropertyFrom(R"({"maxSteerAngle": 40,
        "maxSteerAngleCorrespondSideSpeed": 8, "minSteerAngleChangeSpeed": 1000,
        "maxSteerAngleChangeSpeed": 1000})");
    auto* meter = new CarVelocityMeter();
    auto* movement = new CarSideMovement();
    auto* steer = new CarSteerAngleControl();
    auto* input = new CarControlInput();
    car->AddComponent(meter);
    car->AddComponent(movement);
    car->AddComponent(steer);
    car->AddComponent(input);
    input->SetControlPositionX(-4.0f);

    Frame(*car, 0.1f);  // 4 units per second to the left
    EXPECT_FLOAT_EQ(car->GetTransform().Position().x, -0.4f);
    EXPECT_TRUE(VectorsNear(meter->Velocity(), Vector3(-4.0f, 0.0f, 0.0f)));
    // Half the full-yaw speed, and the rate is high enough to get there in one frame.
    EXPECT_NEAR(steer->SteerAngle(), -20.0f, 1e-3f);
}

}  // namespace
}  // namespace game::car_test
