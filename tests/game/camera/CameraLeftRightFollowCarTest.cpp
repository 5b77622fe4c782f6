#include "game/camera/CameraLeftRightFollowCar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/game/camera/CameraRigFixture.h"

namespace game::testing {
namespace {

constexpr float kRoadCenterX = 2.0f;

struct SideCase {
    const char* name;
    // Car X relative to the road centre; half the road is 10 wide.
    float carOffsetX;
    float timeScale;
    // Where the offset and the yaw head: the curve gives half of the largest offset (6) at the
    // road edge and holds it beyond; the yaw (12 at the edge) is not limited.
    float offsetTarget;
    float yawTarget;
};

class CameraLeftRightFollowCarTest : public CameraRigFixture,
                                     public ::testing::WithParamInterface<SideCase> {};

TEST_P(CameraLeftRightFollowCarTest, LeansTowardsTheCarsSideThroughTheCurveAtTheBlendRate) {
    const SideCase& c = GetParam();
    SystemBase::New<OffsetRoad>()->SetCenterX(kRoadCenterX);
    PlayerCarEntity* car = AddCar(30.0f);
    SetCarPosition(car, engine::Vector3(kRoadCenterX + c.carOffsetX, 0.0f, 30.0f));
    car->AddComponent(new PlayerCarForwardMovement());
    LevelCameraEntity* camera = AddRigCamera(R"({"offsetXSpeed": 2, "maxDistanceToRoadCenter": 6,
        "maxAngleYToRoadCenter": 12, "lookAtAngle": 40,
        "xOffsetCurve": {"keys": [[0, 0, 0.5, 0.5], [1, 0.5, 0.5, 0.5]]}})");
    AddLevelStartComponents(camera, false);
    engine::Time::SetTimeScale(c.timeScale);
    const auto* follow = dynamic_cast<const CameraLeftRightFollowCar*>(SidewaysFollow(camera));
    ASSERT_NE(follow, nullptr);

    for (int frame = 1; frame <= 40; ++frame) {
        Frame();
        // Blended on game time: the share still missing shrinks by 2 * dt a frame.
        const float reached =
            1.0f - static_cast<float>(std::pow(1.0 - 2.0 * kFrame * c.timeScale, frame));
        ASSERT_NEAR(follow->CameraPositionXInRoadMiddle(), c.offsetTarget * reached, 1e-4f)
            << "frame " << frame;
        ASSERT_NEAR(follow->CameraRotateYInRoadMiddle(), c.yawTarget * reached, 1e-4f)
            << "frame " << frame;
        ASSERT_NEAR(Position(camera).x, kRoadCenterX + follow->CameraPositionXInRoadMiddle(),
                    1e-5f);
        ASSERT_TRUE(RotatedBy(camera, 40.0f, follow->CameraRotateYInRoadMiddle()));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sides, CameraLeftRightFollowCarTest,
    ::testing::Values(SideCase{"RoadCentre", 0.0f, 1.0f, 0.0f, 0.0f},
                      SideCase{"RightEdge", 10.0f, 1.0f, 3.0f, 12.0f},
                      SideCase{"LeftHalfMirrorsTheCurve", -5.0f, 1.0f, -1.5f, -6.0f},
                      SideCase{"BeyondTheRightEdge", 15.0f, 1.0f, 3.0f, 18.0f},
                      SideCase{"SlowMotionSlowsTheBlend", 10.0f, 0.25f, 3.0f, 12.0f}),
    [](const auto& info) { return std::string(info.param.name); });

using CameraLeftRightFollowCarTimeTest = CameraRigFixture;

TEST_F(CameraLeftRightFollowCarTimeTest, AFrameOfNoTimeMovesNothing) {
    SystemBase::New<OffsetRoad>();
    PlayerCarEntity* car = AddCar();
    SetCarPosition(car, engine::Vector3(-10.0f, 0.0f, 0.0f));
    LevelCameraEntity* camera = AddRigCamera();
    auto* follow = new CameraLeftRightFollowCar();
    follow->SetCameraPositionXInRoadMiddle(1.25f);
    camera->AddComponent(follow);
    Frames(3, 0.0f);
    EXPECT_EQ(follow->CameraPositionXInRoadMiddle(), 1.25f);
    EXPECT_EQ(follow->CameraRotateYInRoadMiddle(), 0.0f);
    Frame();
    EXPECT_LT(follow->CameraPositionXInRoadMiddle(), 1.25f);
    EXPECT_LT(follow->CameraRotateYInRoadMiddle(), 0.0f);
}

}  // namespace
}  // namespace game::testing
