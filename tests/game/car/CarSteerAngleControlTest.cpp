#include "game/car/CarSteerAngleControl.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "tests/engine/math/MathTestHelpers.h"
#include "tests/game/car/CarMovementTestSupport.h"

namespace game::car_test {
namespace {

// Full yaw 30 degrees at 10 units per second; the yaw rate runs from 60 to 180 degrees per
// second, blended by the curve at the normalised gap |target - yaw| / 60.
std::string Steer(const std::string& curveKeys = "[[0, 0, 1, 1], [1, 1, 1, 1]]") {
    return R"({"maxSteerAngle": 30, "maxSteerAngleCorrespondSideSpeed": 10,
               "minSteerAngleChangeSpeed": 60, "maxSteerAngleChangeSpeed": 180,
               "steerAngleChangeSpeedCurve": {"keys": )" +
           curveKeys + "}}";
}

class CarSteerAngleControlTest : public CarMovementTest {
protected:
    TestCar* MakeSteeringCar(const std::string& steer = Steer(), float startX = 0.0f) {
        TestCar* car = MakeShownCar(engine::Vector3(startX, 0.0f, 0.0f));
        if (car == nullptr) {
            return nullptr;
        }
        car->steerProperty = SteerPropertyFrom(steer);
        control = new CarSteerAngleControl();
        car->AddComponent(control);
        return car;
    }

    static engine::Quaternion Yaw(float degrees) {
        return engine::Quat::AngleAxis(degrees, engine::Vec3::Up());
    }

    CarSteerAngleControl* control = nullptr;
};

TEST_F(CarSteerAngleControlTest, TheYawFollowsTheSideSpeedMadeThisFrame) {
    struct Case {
        const char* name;
        std::string steer;
        float dx, dt;
        float expectedYaw;
    };
    const std::string minRateOnly = Steer("[[0, 0, 0, 0], [1, 0, 0, 0]]");
    const std::string maxRateOnly = Steer("[[0, 1, 0, 0], [1, 1, 0, 0]]");
    const Case cases[] = {
        // Target 30, gap 0.5: rate Lerp(60, 180, 0.5) = 120, so 12 degrees in 0.1 s.
        {"at the full-yaw speed", Steer(), 1.0f, 0.1f, 12.0f},
        {"faster than the full-yaw speed", Steer(), 3.0f, 0.1f, 12.0f},
        // Target -15, gap 0.25: rate 90.
        {"half that speed to the left", Steer(), -0.5f, 0.1f, -9.0f},
        {"standing still", Steer(), 0.0f, 0.1f, 0.0f},
        // The step stops at the target.
        {"a long frame", Steer(), 10.0f, 1.0f, 30.0f},
        // The curve picks the rate: 0 is the small one, 1 the large one.
        {"the curve at 0", minRateOnly, 1.0f, 0.1f, 6.0f},
        {"the curve at 1", maxRateOnly, 1.0f, 0.1f, 18.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestCar* car = MakeSteeringCar(c.steer);
        ASSERT_NE(car, nullptr);
        MoveX(*car, c.dx);
        Frame(*car, c.dt);
        EXPECT_NEAR(control->SteerAngle(), c.expectedYaw, 1e-4f);
        EXPECT_TRUE(
            engine::testing::RotationsNear(car->BodyRoot()->LocalRotation(), Yaw(c.expectedYaw)));
        // The car root itself is never turned.
        EXPECT_TRUE(engine::testing::RotationsNear(car->GetTransform().Rotation(), Yaw(0.0f)));
    }
}

TEST_F(CarSteerAngleControlTest, ACarThatStopsMovingSidewaysSteersBackToStraight) {
    TestCar* car = MakeSteeringCar();
    ASSERT_NE(car, nullptr);
    MoveX(*car, 10.0f);
    Frame(*car, 1.0f);
    ASSERT_FLOAT_EQ(control->SteerAngle(), 30.0f);

    // Target 0, gap 0.5: rate 120.
    Frame(*car, 0.1f);
    EXPECT_NEAR(control->SteerAngle(), 18.0f, 1e-4f);
    for (int i = 0; i < 20; ++i) {
        Frame(*car, 0.1f);
    }
    EXPECT_EQ(control->SteerAngle(), 0.0f);
}

TEST_F(CarSteerAngleControlTest, TheYawReplacesTheBodysWholeLocalRotation) {
    TestCar* car = MakeSteeringCar();
    ASSERT_NE(car, nullptr);
    car->BodyRoot()->SetLocalRotation(engine::Quat::Euler(10.0f, 0.0f, 5.0f));
    MoveX(*car, -1.0f);
    Frame(*car, 0.1f);
    EXPECT_TRUE(engine::testing::RotationsNear(car->BodyRoot()->LocalRotation(), Yaw(-12.0f)));
}

TEST_F(CarSteerAngleControlTest, MeasuringStartsAtAttachAndSkipsFramesWithoutTime) {
    TestCar* car = MakeSteeringCar(Steer(), 5.0f);
    ASSERT_NE(car, nullptr);
    MoveX(*car, 0.5f);
    Frame(*car, 0.0f);
    EXPECT_EQ(control->SteerAngle(), 0.0f);
    EXPECT_TRUE(engine::testing::RotationsNear(car->BodyRoot()->LocalRotation(), Yaw(0.0f)));

    // The frame without time measured nothing, so this one sees the whole move since attach:
    // 1 unit in 0.1 s, the full-yaw speed.
    MoveX(*car, 0.5f);
    Frame(*car, 0.1f);
    EXPECT_NEAR(control->SteerAngle(), 12.0f, 1e-4f);
}

TEST_F(CarSteerAngleControlTest, ASteadySideSpeedSettlesOnItsYaw) {
    TestCar* car = MakeSteeringCar();
    ASSERT_NE(car, nullptr);
    for (int i = 0; i < 30; ++i) {
        MoveX(*car, -0.25f);  // -5 units per second: half the full yaw
        Frame(*car, 0.05f);
    }
    EXPECT_NEAR(control->SteerAngle(), -15.0f, 1e-3f);
}

}  // namespace
}  // namespace game::car_test
