/*
 * Checks how the camera's boost offsets fade after the finish line: they hold while a boost still
 * runs, then the height drop and the pitch relax towards zero while the Z shift stays. The test
 * sets the offsets by hand, steps frames and compares them, and the camera's resulting pose, with
 * a closed formula.
 */
#include "game/camera/CameraAfterFinishLineCarSpeedUpUpdater.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/game/camera/CameraRigFixture.h"

namespace game::testing {
namespace {

using CameraAfterFinishLineCarSpeedUpUpdaterTest = CameraRigFixture;

TEST_F(CameraAfterFinishLineCarSpeedUpUpdaterTest,
       DropAndPitchRelaxOnceNoBoostRunsWhileTheShiftStays) {
    PlayerCarEntity* car = AddCar();
    car->AddComponent(new PlayerCarForwardMovement());
    LevelCameraEntity* camera = AddRigCamera(R"({"afterFinishLineSpeedUpChangeSpeed": 2,
                                                 "followOffsetY": 10, "lookAtAngle": 40})");
    AddLevelStartComponents(camera, false);
    // The level start components bring a boost updater of their own, which has to go before the
    // one under test takes its place.
    camera->RemoveComponent(CameraCarSpeedUpUpdater::UniqueId());
    auto* updater = new CameraAfterFinishLineCarSpeedUpUpdater();
    updater->SetCameraSpeedUpAddRotateX(10.0f);
    updater->SetCameraSpeedUpAddOffsetZ(3.0f);
    camera->AddComponent(updater);
    Composer(camera)->SetCameraAddOffsetY(6.0f);
    // A boost that is still running holds everything: 16 frames of it.
    StartBoost(car, 0.25f);

    for (int frame = 1; frame <= 15; ++frame) {
        Frame();
        ASSERT_EQ(updater->CameraSpeedUpAddRotateX(), 10.0f) << "frame " << frame;
        ASSERT_EQ(Composer(camera)->CameraAddOffsetY(), 6.0f) << "frame " << frame;
    }
    for (int relaxed = 1; relaxed <= 40; ++relaxed) {
        Frame();
        // Each frame takes away 2 * kFrame of what is left, so the rest shrinks geometrically.
        // With frames of 1/60 s a thirtieth goes each time: the pitch offset of 10 is about 9.67
        // after one frame and about 3.62 after thirty.
        const float left = static_cast<float>(std::pow(1.0 - 2.0 * kFrame, relaxed));
        ASSERT_NEAR(updater->CameraSpeedUpAddRotateX(), 10.0f * left, 1e-4f) << relaxed;
        ASSERT_NEAR(Composer(camera)->CameraAddOffsetY(), 6.0f * left, 1e-4f) << relaxed;
        ASSERT_EQ(updater->CameraSpeedUpAddOffsetZ(), 3.0f);
        ASSERT_NEAR(Position(camera).y, 10.0f - 6.0f * left, 1e-4f);
        ASSERT_TRUE(RotatedBy(camera, 40.0f - 10.0f * left, 0.0f));
    }
    EXPECT_FLOAT_EQ(Position(camera).z, -10.0f + 3.0f);
}

}  // namespace
}  // namespace game::testing
