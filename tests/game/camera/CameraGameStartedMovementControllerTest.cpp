/*
 * Tests how the composer merges the values of the camera's follow components into one position and
 * rotation. Small follow classes hold fixed numbers, so the expected result can be worked out by
 * hand: x is the road center plus the sideways offset, y builds on the car's height, and z is the
 * forward follow plus the boost shift. The other tests take parts away: the boost updater, the
 * forward follow, or the car's forward movement.
 */
#include "game/camera/CameraGameStartedMovementController.h"

#include <gtest/gtest.h>

#include <string>

#include "game/kernel/GameLogicException.h"
#include "tests/game/camera/CameraRigFixture.h"

namespace game::testing {
namespace {

// Follow parts that hold what the test gives them, so the composer is seen on its own.
class HeldForwardFollow : public CameraForwardFollow {
public:
    explicit HeldForwardFollow(float z) { SetCameraPositionZ(z); }
};
class HeldSidewaysFollow : public CameraLeftRightFollow {
public:
    // The value is an offset from the road middle, not a world x: 1.5 with the road center at -3
    // puts the camera at -1.5.
    explicit HeldSidewaysFollow(float x) { SetCameraPositionXInRoadMiddle(x); }
};
class HeldSpeedUp : public CameraCarSpeedUpUpdater {
public:
    // The two values act in opposite directions: the composer subtracts rotateX from the look-at
    // angle and adds offsetZ to the follow's z.
    HeldSpeedUp(float rotateX, float offsetZ) {
        SetCameraSpeedUpAddRotateX(rotateX);
        SetCameraSpeedUpAddOffsetZ(offsetZ);
    }
};

// Kept off zero so that an offset from the road middle can't pass for a world x.
constexpr float kRoadCenterX = -3.0f;
constexpr const char* kComposerCamera = R"({"followOffsetY": 9, "lookAtAngle": 35,
    "cameraFov": 55, "offsetXSpeed": 1000, "maxDistanceToRoadCenter": 8,
    "maxAngleYToRoadCenter": 20})";

struct ComposeCase {
    const char* name;
    // A car follow turns the camera; any other sideways follow does not.
    bool carSideways;
    float frameTime;
    float expectedX;
    float expectedYaw;
};

class CameraComposerTest : public CameraRigFixture {
protected:
    void SetUpRig() {
        SystemBase::New<OffsetRoad>()->SetCenterX(kRoadCenterX);
        car = AddCar();
        // Half way to the right edge.
        SetCarPosition(car, engine::Vector3(kRoadCenterX + 5.0f, 0.75f, 40.0f));
        car->AddComponent(new PlayerCarForwardMovement());
        camera = AddRigCamera(kComposerCamera);
    }

    PlayerCarEntity* car = nullptr;
    LevelCameraEntity* camera = nullptr;
};

class CameraComposeCaseTest : public CameraComposerTest,
                              public ::testing::WithParamInterface<ComposeCase> {};

TEST_P(CameraComposeCaseTest, PutsTheFollowsAndTheBoostOffsetsTogether) {
    const ComposeCase& c = GetParam();
    SetUpRig();
    camera->AddComponent(new HeldForwardFollow(31.0f));
    if (c.carSideways) {
        // Blends so fast it reaches the car's side in the first frame: offset 4, yaw 10.
        camera->AddComponent(new CameraLeftRightFollowCar());
        // This frame runs before the composer exists, so the sideways follow has already reached
        // its target when the composer first reads it, whatever the frame time of the case.
        Frame();
    } else {
        camera->AddComponent(new HeldSidewaysFollow(1.5f));
    }
    camera->AddComponent(new HeldSpeedUp(7.0f, 2.0f));
    auto* composer = new CameraGameStartedMovementController();
    composer->SetCameraAddOffsetY(3.5f);
    camera->AddComponent(composer);

    // A frame of zero time must still place the camera, since the composer sets the position
    // outright instead of moving towards it.
    Frame(c.frameTime);
    const engine::Vector3 at = Position(camera);
    EXPECT_FLOAT_EQ(at.x, c.expectedX);
    // The added offset lowers the camera: 0.75 + 9 - 3.5 = 6.25.
    EXPECT_FLOAT_EQ(at.y, 0.75f + 9.0f - 3.5f);
    EXPECT_FLOAT_EQ(at.z, 31.0f + 2.0f);
    EXPECT_TRUE(RotatedBy(camera, 35.0f - 7.0f, c.expectedYaw));
    EXPECT_FLOAT_EQ(Fov(camera), 55.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Composes, CameraComposeCaseTest,
    ::testing::Values(ComposeCase{"CarSideways", true, 1.0f / 64.0f, kRoadCenterX + 4.0f, 10.0f},
                      ComposeCase{"OtherSideways", false, 1.0f / 64.0f, kRoadCenterX + 1.5f, 0.0f},
                      ComposeCase{"FrameTimeZero", false, 0.0f, kRoadCenterX + 1.5f, 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraComposerTest, WithoutABoostUpdaterTheFollowsAloneDecide) {
    SetUpRig();
    camera->AddComponent(new HeldForwardFollow(12.0f));
    camera->AddComponent(new CameraGameStartedMovementController());
    Frame();
    // With no sideways follow x falls back to the road center, and y is the car's 0.75 plus the
    // follow offset 9.
    EXPECT_EQ(Position(camera), engine::Vector3(kRoadCenterX, 9.75f, 12.0f));
    EXPECT_TRUE(RotatedBy(camera, 35.0f, 0.0f));
}

TEST_F(CameraComposerTest, RunningWithoutAForwardFollowFails) {
    SetUpRig();
    camera->AddComponent(new CameraGameStartedMovementController());
    // Run the camera's late pass directly: the main loop would log the error and go on.
    try {
        camera->OnLateUpdate(kFrame, kFrame);
        // Reached only when the late pass returns normally; without it a missing exception would
        // go unnoticed.
        ADD_FAILURE() << "no exception";
    } catch (const GameLogicException& e) {
        EXPECT_STREQ(e.what(), "没找到Camera Z方向前行控制相关组件");
    }
}

TEST_F(CameraComposerTest, StopsMovingTheCameraOnceTheCarNoLongerDrivesForward) {
    SetUpRig();
    camera->AddComponent(new HeldForwardFollow(31.0f));
    camera->AddComponent(new CameraGameStartedMovementController());
    Frame();
    const engine::Vector3 held = Position(camera);

    car->RemoveComponent(PlayerCarForwardMovement::UniqueId());
    // The new car position differs in x, y and z, so a composer that still followed the car's
    // height would show up in the check.
    SetCarPosition(car, engine::Vector3(6.0f, 4.0f, 90.0f));
    Frames(3);
    EXPECT_EQ(Position(camera), held);
    // Nor does it ask for a forward follow any more.
    camera->RemoveComponent(CameraForwardFollow::UniqueId());
    EXPECT_NO_THROW(Frames(3));
    EXPECT_EQ(Position(camera), held);
}

}  // namespace
}  // namespace game::testing
