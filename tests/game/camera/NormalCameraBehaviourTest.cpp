/*
 * Checks that the behaviour puts the camera at the car's position plus the offsets from its
 * setting, with a fixed pitch and field of view, and leaves the camera alone when there is no
 * target. One parameterised test takes the pose cases, moves the car and compares the camera after
 * a single frame.
 */
#include "game/camera/NormalCameraBehaviour.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/game/camera/CameraRigFixture.h"

namespace game::testing {
namespace {

struct PoseCase {
    const char* name;
    const char* followProperty;
    float offsetY;
    float offsetZ;
    float pitch;
    float fov;
    float frameTime;
};

class NormalCameraBehaviourTest : public CameraRigFixture,
                                  public ::testing::WithParamInterface<PoseCase> {};

TEST_P(NormalCameraBehaviourTest, HoldsTheFollowOffsetPitchAndFieldOfViewOnTheMovingTarget) {
    const PoseCase& pose = GetParam();
    PlayerCarEntity* car = AddCar();
    SetCarPosition(car, engine::Vector3(2.5f, 0.5f, 30.0f));
    LevelCameraEntity* camera = AddRigCamera(pose.followProperty);
    camera->AddComponent(new NormalCameraBehaviour());

    // The car jumps 45 units forward between the passes and the camera must be in place one frame
    // later, so a follow that eases towards its goal would fail. For the Tuned case the second
    // pass expects (-4, 1 + 6.5, 75 - 14) = (-4, 7.5, 61).
    for (const engine::Vector3& carAt :
         {engine::Vector3(2.5f, 0.5f, 30.0f), engine::Vector3(-4.0f, 1.0f, 75.0f)}) {
        SetCarPosition(car, carAt);
        Frame(pose.frameTime);
        const engine::Vector3 at = Position(camera);
        EXPECT_FLOAT_EQ(at.x, carAt.x);
        EXPECT_FLOAT_EQ(at.y, carAt.y + pose.offsetY);
        EXPECT_FLOAT_EQ(at.z, carAt.z + pose.offsetZ);
        EXPECT_TRUE(RotatedBy(camera, pose.pitch, 0.0f));
        EXPECT_FLOAT_EQ(Fov(camera), pose.fov);
    }
}

// The case with a frame time of 0 rules out a pose that depends on elapsed time.
INSTANTIATE_TEST_SUITE_P(
    Poses, NormalCameraBehaviourTest,
    ::testing::Values(PoseCase{"RecordDefaults", "{}", 10.0f, -10.0f, 40.0f, 75.0f, 1.0f / 64.0f},
                      PoseCase{"Tuned",
                               R"({"followOffsetY": 6.5, "followOffsetZ": -14,
                                   "lookAtAngle": 25, "cameraFov": 50})",
                               6.5f, -14.0f, 25.0f, 50.0f, 1.0f / 64.0f},
                      PoseCase{"FrameTimeZero", R"({"followOffsetY": 8, "followOffsetZ": -6})",
                               8.0f, -6.0f, 40.0f, 75.0f, 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

using NormalCameraBehaviourWithoutTargetTest = CameraRigFixture;

TEST_F(NormalCameraBehaviourWithoutTargetTest, LeavesTheCameraWhereTheTemplatePutIt) {
    LevelCameraEntity* camera = AddRigCamera();
    ASSERT_EQ(camera->Target(), nullptr);
    camera->AddComponent(new NormalCameraBehaviour());
    Frames(3);
    EXPECT_EQ(Position(camera), engine::Vector3(0.0f, 10.0f, -10.0f));
    // The position above would also fit a default offset from the origin; a field of view of 60
    // instead of the record's 75 shows that no setting was applied.
    EXPECT_FLOAT_EQ(Fov(camera), 60.0f);
}

}  // namespace
}  // namespace game::testing
