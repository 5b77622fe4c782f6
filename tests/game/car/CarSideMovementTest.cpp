/*
 * Steps a car frame by frame and checks its x, its side speed and the speed frozen for slowing
 * down. Outside the deceleration zone the speed is the remaining distance divided by the reach
 * duration; inside it, the speed blends from the frozen value towards 1 as the target nears. Tests
 * build the car with MakeMovingCar, may set a new target on the input, and then call Frame. Since
 * the frozen speed carries over between frames, the order of the steps within a test matters.
 */
#include "game/car/CarSideMovement.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Mathf.h"
#include "game/car/CarControlInput.h"
#include "tests/engine/math/MathTestHelpers.h"
#include "tests/game/car/CarMovementTestSupport.h"

namespace game::car_test {
namespace {

class CarSideMovementTest : public CarMovementTest {
protected:
    // A car at startX with a plain input aiming at targetX and the side movement.
    TestCar* MakeMovingCar(float startX, float targetX, float reachDuration,
                           float decelerateDistance) {
        // Y and Z start away from zero so that a movement which reset them would be noticed.
        TestCar* car = MakeShownCar(engine::Vector3(startX, 0.5f, 40.0f));
        if (car == nullptr) {
            return nullptr;
        }
        // The car's values are in place before the movement is attached, so it can't meet the
        // defaults.
        car->reachSidePositionMaxDuration = reachDuration;
        car->sideSpeedStartDecelerateDistance = decelerateDistance;
        input = new CarControlInput();
        input->SetControlPositionX(targetX);
        car->AddComponent(input);
        movement = new CarSideMovement();
        car->AddComponent(movement);
        return car;
    }

    // Both point to the components of the car made last and are null before the first one.
    CarControlInput* input = nullptr;
    CarSideMovement* movement = nullptr;
};

TEST_F(CarSideMovementTest, OneFrameMovesBySpeedFromTheRemainingDistance) {
    struct Case {
        const char* name;
        float startX, targetX, reachDuration, decelerateDistance, dt;
        // The side speed is a magnitude: moving left from 0 to -10 still expects 20, not -20.
        float expectedX, expectedSideSpeed;
    };
    // Halfway into the zone, the frozen speed is 1 / 0.5 = 2, the blend is 1 - 1 / 2 = 0.5, and
    // Lerp(2, 1, 0.5) = 1.5 moves the car 0.15 in 0.1 s. In the last row 1 / 0.01 = 100 blends by
    // 0.8 to 20.8; the step is cut at the target, but the reported speed is not.
    const Case cases[] = {
        // Outside the zone the speed is distance / duration.
        {"far to the right", 0.0f, 10.0f, 0.5f, 2.0f, 0.1f, 2.0f, 20.0f},
        {"far to the left", 0.0f, -10.0f, 0.5f, 2.0f, 0.1f, -2.0f, 20.0f},
        {"no zone", 0.0f, 1.0f, 0.5f, 0.0f, 0.1f, 0.2f, 2.0f},
        {"negative zone", 0.0f, 1.0f, 0.5f, -3.0f, 0.1f, 0.2f, 2.0f},
        // Starting inside the zone freezes the speed of that moment, then blends to 1.
        {"on the zone's edge", 0.0f, 2.0f, 0.5f, 2.0f, 0.1f, 0.4f, 4.0f},
        {"halfway into the zone", 0.0f, 1.0f, 0.5f, 2.0f, 0.1f, 0.15f, 1.5f},
        {"a frozen speed below 1 rises", 0.0f, 0.25f, 1.0f, 0.5f, 0.1f, 0.0625f, 0.625f},
        // The step stops at the target.
        {"a long frame", 0.0f, 1.0f, 0.05f, 0.0f, 0.1f, 1.0f, 20.0f},
        {"a long frame in the zone", 3.0f, 2.0f, 0.01f, 5.0f, 1.0f, 2.0f, 20.8f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new car for each row keeps a frozen speed from leaking into the next one.
        TestCar* car = MakeMovingCar(c.startX, c.targetX, c.reachDuration, c.decelerateDistance);
        ASSERT_NE(car, nullptr);
        Frame(*car, c.dt);
        EXPECT_NEAR(X(*car), c.expectedX, 1e-5f);
        EXPECT_NEAR(movement->SideSpeed(), c.expectedSideSpeed, 1e-4f);
        // Only X moves.
        EXPECT_FLOAT_EQ(car->GetTransform().Position().y, 0.5f);
        EXPECT_FLOAT_EQ(car->GetTransform().Position().z, 40.0f);
    }
}

TEST_F(CarSideMovementTest, EnteringTheZoneFreezesTheLastOutsideSpeed) {
    TestCar* car = MakeMovingCar(0.0f, 5.0f, 1.0f, 4.0f);
    ASSERT_NE(car, nullptr);
    Frame(*car, 0.5f);  // outside: 5 / 1 = 5 units per second
    EXPECT_FLOAT_EQ(X(*car), 2.5f);
    EXPECT_FLOAT_EQ(movement->NonDecelerateSideSpeed(), 5.0f);

    // 2.5 left, inside the zone: Lerp(5, 1, 1 - 2.5 / 4) rather than 2.5 / 1.
    Frame(*car, 0.5f);
    // The blend is 0.375, so the speed is 5 - 4 * 0.375 = 3.5, and half a second adds 1.75 to 2.5.
    EXPECT_FLOAT_EQ(movement->SideSpeed(), 3.5f);
    EXPECT_FLOAT_EQ(X(*car), 4.25f);
    EXPECT_FLOAT_EQ(movement->NonDecelerateSideSpeed(), 5.0f);
}

TEST_F(CarSideMovementTest, ATargetChangeInsideTheZoneKeepsTheFrozenSpeed) {
    TestCar* car = MakeMovingCar(0.0f, 5.0f, 1.0f, 4.0f);
    ASSERT_NE(car, nullptr);
    Frame(*car, 0.5f);
    Frame(*car, 0.5f);
    ASSERT_FLOAT_EQ(X(*car), 4.25f);

    // Back the other way, 1 unit: Lerp(5, 1, 0.75) = 2, although 1 / 1 would be 1.
    input->SetControlPositionX(3.25f);
    Frame(*car, 0.25f);
    EXPECT_FLOAT_EQ(movement->SideSpeed(), 2.0f);
    EXPECT_FLOAT_EQ(X(*car), 3.75f);
    EXPECT_FLOAT_EQ(movement->NonDecelerateSideSpeed(), 5.0f);

    // Leaving the zone again freezes anew.
    input->SetControlPositionX(-6.25f);
    // From 3.75 to -6.25 is 10 units, well outside the zone of 4, so 10 / 1 = 10 replaces the
    // frozen 5.
    Frame(*car, 0.1f);
    EXPECT_FLOAT_EQ(movement->NonDecelerateSideSpeed(), 10.0f);
    EXPECT_FLOAT_EQ(movement->SideSpeed(), 10.0f);
}

TEST_F(CarSideMovementTest, TheZoneBringsTheCarInWithoutPassingTheTarget) {
    TestCar* car = MakeMovingCar(0.0f, 10.0f, 0.5f, 2.0f);
    ASSERT_NE(car, nullptr);
    float lastX = X(*car);
    int frames = 0;
    // Exact comparison works because the step that would pass the target ends on it. The frame
    // limit keeps a car that never arrives from hanging the test.
    while (X(*car) != 10.0f && frames < 200) {
        Frame(*car, 0.02f);
        ++frames;
        EXPECT_GE(X(*car), lastX);
        EXPECT_LE(X(*car), 10.0f);
        lastX = X(*car);
    }
    EXPECT_EQ(X(*car), 10.0f) << "after " << frames << " frames";
    // The last steps run at close to 1 unit per second, never below.
    EXPECT_GE(movement->SideSpeed(), 1.0f);
    // At about 1 unit per second a frame covers about 0.02 units, so the last step starts that
    // close to the target. With a frozen speed near 4, the blend is then only about 0.03 above 1.
    EXPECT_LT(movement->SideSpeed(), 1.1f);
}

TEST_F(CarSideMovementTest, WithoutAZoneTheApproachSlowsDownWithoutEnd) {
    TestCar* car = MakeMovingCar(0.0f, 10.0f, 0.5f, 0.0f);
    ASSERT_NE(car, nullptr);
    for (int i = 0; i < 50; ++i) {
        Frame(*car, 0.05f);
        // Each frame takes away a tenth of what is left.
        ASSERT_NEAR(10.0f - X(*car), 10.0f * std::pow(0.9f, static_cast<float>(i + 1)), 2e-4f);
    }
    EXPECT_LT(X(*car), 10.0f);
    // The last frame starts with 10 * 0.9^49, about 0.057 units, left; divided by 0.5 that is a
    // speed of about 0.11.
    EXPECT_LT(movement->SideSpeed(), 0.2f);
}

TEST_F(CarSideMovementTest, AtTheTargetTheCarStaysAndKeepsItsLastSpeed) {
    TestCar* car = MakeMovingCar(0.0f, 10.0f, 0.5f, 2.0f);
    ASSERT_NE(car, nullptr);
    Frame(*car);
    ASSERT_FLOAT_EQ(movement->SideSpeed(), 20.0f);

    // The target becomes the car's own x, so the remaining distance is exactly zero.
    input->SetControlPositionX(X(*car));
    const engine::Vector3 before = car->GetTransform().Position();
    Frame(*car);
    EXPECT_EQ(car->GetTransform().Position(), before);
    // Blending at distance zero would give 1, so a speed still at 20 shows that such a frame
    // leaves both speeds untouched.
    EXPECT_FLOAT_EQ(movement->SideSpeed(), 20.0f);
    EXPECT_FLOAT_EQ(movement->NonDecelerateSideSpeed(), 20.0f);
}

TEST_F(CarSideMovementTest, NothingMovesInAFrameWithoutTimeOrForACarWithoutInput) {
    TestCar* car = MakeMovingCar(0.0f, 10.0f, 0.5f, 2.0f);
    ASSERT_NE(car, nullptr);
    Frame(*car, 0.0f);
    EXPECT_EQ(X(*car), 0.0f);
    // The distance alone would give 10 / 0.5 = 20; zero shows that a frame without time sets no
    // speed either.
    EXPECT_EQ(movement->SideSpeed(), 0.0f);

    car->RemoveComponent(CarControlInput::UniqueId());
    Frame(*car);
    EXPECT_EQ(X(*car), 0.0f);
    EXPECT_EQ(movement->SideSpeed(), 0.0f);
}

TEST_F(CarSideMovementTest, TheTargetIsAWorldXEvenUnderAMovedParent) {
    TestCar* car = MakeMovingCar(0.0f, 10.0f, 0.5f, 0.0f);
    ASSERT_NE(car, nullptr);
    engine::GameObject* container = engine::GameObject::Create("Container");
    container->GetTransform().SetPosition(engine::Vector3(-4.0f, 0.0f, 0.0f));
    car->GetTransform().SetParent(&container->GetTransform());
    input->SetControlPositionX(1.0f);
    Frame(*car, 0.5f);  // the whole distance in one frame
    EXPECT_FLOAT_EQ(X(*car), 1.0f);
    // World 1 under a parent at -4 is local 5. Had the target been taken as local, the car would
    // stand at world -3.
    EXPECT_FLOAT_EQ(car->GetTransform().LocalPosition().x, 5.0f);
}

}  // namespace
}  // namespace game::car_test
