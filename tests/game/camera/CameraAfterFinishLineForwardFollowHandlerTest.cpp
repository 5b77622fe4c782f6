/*
 * Checks the handover at the finish line from the in-race camera follow to one that keeps a fixed
 * distance to the braking car. Adding the handler swaps the follow and the boost updater at once;
 * the test compares the new parts with values noted just before, then lets the car brake for 60
 * frames and checks that the distance holds.
 */
#include "game/camera/CameraAfterFinishLineForwardFollowHandler.h"

#include <gtest/gtest.h>

#include "game/camera/CameraAfterFinishLineCarSpeedUpUpdater.h"
#include "game/car/player/PlayerCarAfterFinishLineSpeedUpdater.h"
#include "tests/game/camera/CameraRigFixture.h"

namespace game::testing {
namespace {

using CameraAfterFinishLineForwardFollowHandlerTest = CameraRigFixture;

TEST_F(CameraAfterFinishLineForwardFollowHandlerTest,
       TheBrakingCarKeepsTheCamerasDistanceAndTheBoostOffsetsCarryOver) {
    PlayerCarEntity* car = AddCar(50.0f);
    car->AddComponent(new FixedSpeedUpdater(10.0f));
    car->AddComponent(new PlayerCarForwardMovement());
    car->AddComponent(new PlayerCarChasePositionEvaluate());
    LevelCameraEntity* camera =
        AddRigCamera(R"({"followOffsetZ": -10, "enemyCarCrashedBackSpeed": 1})");
    // The chase-point follow starts from the template's Z far behind, so it is still closing
    // in at the finish: the distance handed over is not the follow offset.
    AddLevelStartComponents(camera, true);
    Frames(20);
    CameraCarSpeedUpUpdater* inRace = SpeedUp(camera);
    inRace->SetCameraSpeedUpAddRotateX(4.0f);
    inRace->SetCameraSpeedUpAddOffsetY(1.5f);
    inRace->SetCameraSpeedUpAddOffsetZ(2.5f);
    // Measured before the handler is added, because the follow it comes from is replaced then.
    const float followZ = ForwardFollow(camera)->CameraPositionZ();
    const float distance = followZ - Z(car);
    // Makes sure the measured distance is clearly not the follow offset of -10; otherwise the
    // check of InitOffsetZ could not tell the two apart.
    ASSERT_LT(distance, -11.0f);

    camera->AddComponent(new CameraAfterFinishLineForwardFollowHandler());

    const auto* carFollow = dynamic_cast<const CameraForwardFollowCar*>(ForwardFollow(camera));
    ASSERT_NE(carFollow, nullptr);
    EXPECT_FLOAT_EQ(carFollow->InitOffsetZ(), distance);
    const auto* afterFinish =
        dynamic_cast<const CameraAfterFinishLineCarSpeedUpUpdater*>(SpeedUp(camera));
    ASSERT_NE(afterFinish, nullptr);
    EXPECT_EQ(afterFinish->CameraSpeedUpAddRotateX(), 4.0f);
    EXPECT_EQ(afterFinish->CameraSpeedUpAddOffsetY(), 1.5f);
    EXPECT_EQ(afterFinish->CameraSpeedUpAddOffsetZ(), 2.5f);
    EXPECT_NE(CameraPart<CameraAfterFinishLineForwardFollowHandler>(camera), nullptr);

    auto* brake = new PlayerCarAfterFinishLineSpeedUpdater();
    // The speeds must be copied before the old updater is removed, since Updater(car) still has to
    // find it here.
    brake->CopySpeedsFrom(*Updater(car));
    car->RemoveComponent(PlayerCarForwardSpeedUpdater::UniqueId());
    car->AddComponent(brake);
    float lastZ = Z(car);
    for (int frame = 1; frame <= 60; ++frame) {
        Frame();
        // The carried-over Z shift of 2.5 comes on top of the distance: at a distance of -12 the
        // camera would stay 9.5 behind the car.
        ASSERT_NEAR(Position(camera).z, Z(car) + distance + 2.5f, 1e-4f) << "frame " << frame;
        // Comparing pointers shows that the parts made at the handover stay in place and are not
        // replaced while the car brakes.
        EXPECT_EQ(ForwardFollow(camera), carFollow);
        EXPECT_EQ(SpeedUp(camera), afterFinish);
    }
    EXPECT_GT(Z(car), lastZ);
    EXPECT_LT(Updater(car)->RealForwardSpeed(), 10.0f);
}

}  // namespace
}  // namespace game::testing
