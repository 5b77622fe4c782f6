#include "game/camera/CameraForwardFollowEnemyCar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Time.h"
#include "tests/game/camera/CameraCrashFixture.h"

namespace game::testing {
namespace {

// Closes the distance to 1.5 behind the car at 2/s; the boost offsets hold still.
constexpr const char* kEnemyFollowCamera = R"({"followOffsetZ": -10,
    "enemyCarCrashedFollowEnemyDistance": 1.5, "enemyCarCrashedFollowEnemyDistanceSpeed": 2,
    "inRaceSpeedUpChangeSpeed": 0})";
constexpr float kDistance = 1.5f;
constexpr float kSpeed = 2.0f;

// A standing player car with the camera on a car follow 10 behind it, and an enemy car 30
// ahead of the car.
class CameraForwardFollowEnemyCarTest : public CameraCrashFixture {
protected:
    void SetUpRig() {
        car = AddCar();
        car->AddComponent(new PlayerCarForwardMovement());
        enemy = AddEnemyCar(engine::Vector3(2.0f, 0.0f, 30.0f));
        camera = AddRigCamera(kEnemyFollowCamera);
        AddLevelStartComponents(camera, false);
        Frames(2);
        ASSERT_FLOAT_EQ(Position(camera).z, -10.0f);
    }

    PlayerCarEntity* car = nullptr;
    EnemyCarEntity* enemy = nullptr;
    LevelCameraEntity* camera = nullptr;
};

struct EnemyFollowCase {
    const char* name;
    float timeScale;
    // Forward shift the boost updater holds when the follow takes over.
    float boostShiftZ;
};

class CameraEnemyFollowCaseTest : public CameraForwardFollowEnemyCarTest,
                                  public ::testing::WithParamInterface<EnemyFollowCase> {};

TEST_P(CameraEnemyFollowCaseTest, KeepsTheCameraWhereItWasThenClosesInOnTheCarOnRealTime) {
    const EnemyFollowCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(SetUpRig());
    SpeedUp(camera)->SetCameraSpeedUpAddOffsetZ(c.boostShiftZ);
    Frame(0.0f);
    const float cameraZ = Position(camera).z;
    ASSERT_FLOAT_EQ(cameraZ, -10.0f + c.boostShiftZ);

    auto* follow = new CameraForwardFollowEnemyCar(enemy);
    CameraForwardFollow::Replace(*camera, follow);
    EXPECT_EQ(follow->EnemyCar(), enemy);
    const float gap = 30.0f - (cameraZ - c.boostShiftZ);
    EXPECT_FLOAT_EQ(follow->OffsetZAwayFromEnemyCar(), gap);
    EXPECT_FLOAT_EQ(follow->CameraPositionZ(), cameraZ - c.boostShiftZ);
    Frame(0.0f);
    EXPECT_FLOAT_EQ(Position(camera).z, cameraZ);

    engine::Time::SetTimeScale(c.timeScale);
    for (int frame = 1; frame <= 64; ++frame) {
        // The crashing car still slides on.
        enemy->CachedTransform()->SetPosition(engine::Vector3(2.0f, 0.0f, 30.0f + frame * 0.1f));
        Frame();
        // The slow motion of the crash does not slow the camera down.
        const float expected = kDistance + (gap - kDistance) * static_cast<float>(std::pow(
                                                                   1.0 - kSpeed * kFrame, frame));
        ASSERT_NEAR(follow->OffsetZAwayFromEnemyCar(), expected, 1e-4f) << "frame " << frame;
        ASSERT_NEAR(follow->CameraPositionZ(), 30.0f + frame * 0.1f - expected, 1e-4f)
            << "frame " << frame;
        ASSERT_NEAR(Position(camera).z, follow->CameraPositionZ() + c.boostShiftZ, 1e-4f)
            << "frame " << frame;
    }
}

INSTANTIATE_TEST_SUITE_P(Follows, CameraEnemyFollowCaseTest,
                         ::testing::Values(EnemyFollowCase{"NormalTime", 1.0f, 0.0f},
                                           EnemyFollowCase{"SlowMotion", 0.4f, 0.0f},
                                           EnemyFollowCase{"DuringABoostShift", 1.0f, 3.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraForwardFollowEnemyCarTest, AFrameOfNoRealTimeLeavesTheDistance) {
    ASSERT_NO_FATAL_FAILURE(SetUpRig());
    auto* follow = new CameraForwardFollowEnemyCar(enemy);
    CameraForwardFollow::Replace(*camera, follow);
    Frames(3, 0.0f);
    EXPECT_FLOAT_EQ(follow->OffsetZAwayFromEnemyCar(), 40.0f);
    EXPECT_FLOAT_EQ(follow->CameraPositionZ(), -10.0f);
}

// Without a car from the start, and with the car hidden while it is followed: the camera
// stays where it is, and a car later shown from the same pooled object is not followed.
class CameraEnemyFollowLostTest : public CameraForwardFollowEnemyCarTest,
                                  public ::testing::WithParamInterface<bool> {};

TEST_P(CameraEnemyFollowLostTest, TheCameraHoldsItsZ) {
    const bool hidden = GetParam();
    ASSERT_NO_FATAL_FAILURE(SetUpRig());
    auto* follow = new CameraForwardFollowEnemyCar(hidden ? enemy : nullptr);
    CameraForwardFollow::Replace(*camera, follow);
    Frames(10);
    const float heldZ = Position(camera).z;
    if (hidden) {
        ASSERT_GT(heldZ, -10.0f);
        EntityUtility::HideEntity(enemy);
    } else {
        EXPECT_FLOAT_EQ(heldZ, -10.0f);
    }
    EXPECT_EQ(follow->EnemyCar(), nullptr);
    Frames(10);
    EXPECT_FLOAT_EQ(Position(camera).z, heldZ);
    if (hidden) {
        EnemyCarEntity* again = ShowEnemyCar("EnemyCar1", engine::Vector3(0.0f, 0.0f, 90.0f));
        ASSERT_EQ(again, enemy) << "the pooled car was not reused";
        EXPECT_EQ(follow->EnemyCar(), nullptr);
        Frames(10);
        EXPECT_FLOAT_EQ(Position(camera).z, heldZ);
    }
}

INSTANTIATE_TEST_SUITE_P(Cars, CameraEnemyFollowLostTest, ::testing::Bool(), [](const auto& info) {
    return std::string(info.param ? "CarHidden" : "NoCar");
});

}  // namespace
}  // namespace game::testing
