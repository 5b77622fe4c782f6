#include "game/camera/CameraForwardFollowChasePoint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/kernel/GameLogicException.h"
#include "tests/game/camera/CameraRigFixture.h"

namespace game::testing {
namespace {

// With a player car that has no chase point, and with no player car at all.
class CameraChasePointMissingTest : public CameraRigFixture,
                                    public ::testing::WithParamInterface<bool> {};

TEST_P(CameraChasePointMissingTest, AttachingFailsAndLeavesTheCameraWithoutAForwardFollow) {
    if (GetParam()) {
        AddCar();
    }
    LevelCameraEntity* camera = AddRigCamera();
    camera->AddComponent(new CameraForwardFollowCar());
    try {
        CameraForwardFollow::Replace(*camera, new CameraForwardFollowChasePoint());
        ADD_FAILURE() << "no exception";
    } catch (const GameLogicException& e) {
        EXPECT_STREQ(e.what(), "未找到PlayerCarChasePositionEvaluate");
    }
    EXPECT_EQ(ForwardFollow(camera), nullptr);
    // The refused follow is disposed of by the camera's next pass, and its id is free.
    Frame();
    EXPECT_EQ(camera->RunningComponentCount(), 0);
    auto* carFollow = new CameraForwardFollowCar();
    camera->AddComponent(carFollow);
    EXPECT_EQ(ForwardFollow(camera), carFollow);
}

INSTANTIATE_TEST_SUITE_P(Cars, CameraChasePointMissingTest, ::testing::Bool(),
                         [](const auto& info) {
                             return std::string(info.param ? "CarWithoutChasePoint" : "NoCar");
                         });

struct SwitchCase {
    const char* name;
    float timeScale;
    // Forward shift the boost updater holds when the follow changes.
    float boostShiftZ;
};

class CameraChasePointSwitchTest : public CameraRigFixture,
                                   public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(CameraChasePointSwitchTest, KeepsTheCameraWhereItWasThenClosesTheGapOnRealTime) {
    const SwitchCase& c = GetParam();
    constexpr float kFollowOffsetZ = -10.0f;
    constexpr float kBackSpeed = 2.0f;
    PlayerCarEntity* car = AddCar(20.0f);
    car->AddComponent(new FixedSpeedUpdater(10.0f));
    car->AddComponent(new PlayerCarForwardMovement());
    LevelCameraEntity* camera =
        AddRigCamera(R"({"followOffsetZ": -10, "enemyCarCrashedBackSpeed": 2,
                                                 "inRaceSpeedUpChangeSpeed": 1})");
    AddLevelStartComponents(camera, false);
    // Further back than a chase-point follow would hold it, so there is a gap to close.
    dynamic_cast<CameraForwardFollowCar*>(ForwardFollow(camera))->SetInitOffsetZ(-16.0f);
    Frames(4);
    SpeedUp(camera)->SetCameraSpeedUpAddOffsetZ(c.boostShiftZ);
    Frame(0.0f);
    car->AddComponent(new PlayerCarChasePositionEvaluate());
    const auto* chase = Get<PlayerCarChasePositionEvaluate>(car);
    ASSERT_NE(chase, nullptr);

    const float cameraZ = Position(camera).z;
    ASSERT_FLOAT_EQ(cameraZ, Z(car) - 16.0f + c.boostShiftZ);
    auto* follow = new CameraForwardFollowChasePoint();
    CameraForwardFollow::Replace(*camera, follow);
    const float gap = cameraZ - c.boostShiftZ - (chase->EvaluatePositionZ() + kFollowOffsetZ);
    EXPECT_FLOAT_EQ(follow->ZOffsetAwayFromChasePoint(), gap);
    EXPECT_FLOAT_EQ(follow->CameraPositionZ(), cameraZ - c.boostShiftZ);

    // Nothing moves in a frame of no time, so neither may the camera.
    Frame(0.0f);
    EXPECT_FLOAT_EQ(Position(camera).z, cameraZ);
    EXPECT_FLOAT_EQ(follow->ZOffsetAwayFromChasePoint(), gap);

    engine::Time::SetTimeScale(c.timeScale);
    const float startChaseZ = chase->EvaluatePositionZ();
    for (int frame = 1; frame <= 64; ++frame) {
        Frame();
        // The slow motion of a crash does not slow the camera's return.
        const float expectedGap =
            gap * static_cast<float>(std::pow(1.0 - kBackSpeed * kFrame, frame));
        ASSERT_NEAR(follow->ZOffsetAwayFromChasePoint(), expectedGap, 1e-4f) << "frame " << frame;
        ASSERT_NEAR(Position(camera).z,
                    chase->EvaluatePositionZ() + kFollowOffsetZ + expectedGap +
                        SpeedUp(camera)->CameraSpeedUpAddOffsetZ(),
                    1e-4f)
            << "frame " << frame;
    }
    // While the chase point itself ran on game time.
    EXPECT_NEAR(chase->EvaluatePositionZ() - startChaseZ, 10.0f * c.timeScale, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Switches, CameraChasePointSwitchTest,
                         ::testing::Values(SwitchCase{"NormalTime", 1.0f, 0.0f},
                                           SwitchCase{"SlowMotion", 0.25f, 0.0f},
                                           SwitchCase{"DuringABoostShift", 1.0f, 3.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game::testing
