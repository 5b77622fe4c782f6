#include "game/camera/CameraLeftRightFollowEnemyCar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Time.h"
#include "game/camera/CameraRigUtility.h"
#include "tests/game/camera/CameraCrashFixture.h"

namespace game::testing {
namespace {

constexpr float kRoadCenterX = 2.0f;
// Blends at 2/s and turns the camera up to 12 degrees when a car follow has the camera.
constexpr const char* kEnemySidewaysCamera = R"({"offsetXSpeed": 2, "lookAtAngle": 40,
    "maxAngleYToRoadCenter": 12})";

// A standing player car at the right road edge, so the car follow has the camera leaning and
// turned to the right, and an enemy car left of the road centre.
class CameraLeftRightFollowEnemyCarTest : public CameraCrashFixture {
protected:
    void SetUpRig(bool withRoad = true) {
        if (withRoad) {
            SystemBase::New<OffsetRoad>()->SetCenterX(kRoadCenterX);
        }
        car = AddCar();
        SetCarPosition(car, engine::Vector3(kRoadCenterX + 10.0f, 0.0f, 0.0f));
        car->AddComponent(new PlayerCarForwardMovement());
        enemy = AddEnemyCar(engine::Vector3(kRoadCenterX - 3.0f, 0.0f, 30.0f));
        camera = AddRigCamera(kEnemySidewaysCamera);
        AddLevelStartComponents(camera, false);
        Frames(20);
        startX = SidewaysFollow(camera)->CameraPositionXInRoadMiddle();
    }

    PlayerCarEntity* car = nullptr;
    EnemyCarEntity* enemy = nullptr;
    LevelCameraEntity* camera = nullptr;
    float startX = 0.0f;
};

class CameraEnemySidewaysScaleTest : public CameraLeftRightFollowEnemyCarTest,
                                     public ::testing::WithParamInterface<float> {};

TEST_P(CameraEnemySidewaysScaleTest, TakesTheOffsetOverThenSlidesOverTheCarOnRealTime) {
    ASSERT_NO_FATAL_FAILURE(SetUpRig());
    ASSERT_GT(startX, 1.0f);
    auto* follow = new CameraLeftRightFollowEnemyCar(enemy);
    CameraLeftRightFollow::Replace(*camera, follow);
    EXPECT_EQ(follow->EnemyCar(), enemy);
    EXPECT_FLOAT_EQ(follow->CameraPositionXInRoadMiddle(), startX);
    Frame(0.0f);
    EXPECT_FLOAT_EQ(Position(camera).x, kRoadCenterX + startX);
    // Following an enemy car the camera looks straight ahead.
    EXPECT_TRUE(RotatedBy(camera, 40.0f, 0.0f));

    engine::Time::SetTimeScale(GetParam());
    for (int frame = 1; frame <= 40; ++frame) {
        Frame();
        const float expected =
            -3.0f + (startX + 3.0f) * static_cast<float>(std::pow(1.0 - 2.0 * kFrame, frame));
        ASSERT_NEAR(follow->CameraPositionXInRoadMiddle(), expected, 1e-4f) << "frame " << frame;
        ASSERT_NEAR(Position(camera).x, kRoadCenterX + expected, 1e-4f) << "frame " << frame;
    }
}

INSTANTIATE_TEST_SUITE_P(TimeScales, CameraEnemySidewaysScaleTest, ::testing::Values(1.0f, 0.4f),
                         [](const auto& info) {
                             return std::string(info.param == 1.0f ? "NormalTime" : "SlowMotion");
                         });

struct HoldCase {
    const char* name;
    bool road;
    bool playerCar;
    bool enemyShown;
};

class CameraEnemySidewaysHoldTest : public CameraLeftRightFollowEnemyCarTest,
                                    public ::testing::WithParamInterface<HoldCase> {};

TEST_P(CameraEnemySidewaysHoldTest, KeepsTheOffsetItTookOver) {
    const HoldCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(SetUpRig(c.road));
    auto* follow = new CameraLeftRightFollowEnemyCar(enemy);
    CameraLeftRightFollow::Replace(*camera, follow);
    // Without a road the car follow never leaned, so the offset is placed by hand.
    follow->SetCameraPositionXInRoadMiddle(5.0f);
    if (!c.enemyShown) {
        EntityUtility::HideEntity(enemy);
    }
    if (!c.playerCar) {
        cars->RemoveSelf();
        ASSERT_EQ(CameraRigUtility::PlayerCar(), nullptr);
    }
    Frames(10);
    EXPECT_FLOAT_EQ(follow->CameraPositionXInRoadMiddle(), 5.0f);
}

INSTANTIATE_TEST_SUITE_P(Holds, CameraEnemySidewaysHoldTest,
                         ::testing::Values(HoldCase{"NoRoad", false, true, true},
                                           HoldCase{"NoPlayerCar", true, false, true},
                                           HoldCase{"EnemyCarHidden", true, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game::testing
