#include "game/camera/CameraEnemyCarCrashedUpdater.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "tests/game/camera/CameraCrashFixture.h"

namespace game::testing {
namespace {

using Period = CrashedCameraBehaviourPeriod;

// The record's crash values: drop 4, field of view 75 narrowed by 4, time scale 1 - 0.6, in
// 0.5 s, hold 0.9 s, out 0.5 s.
constexpr float kSlowTimeScale = 1.0f - 0.6f;
constexpr float kFov = 75.0f;
constexpr float kZoom = 4.0f;
constexpr float kDrop = 4.0f;
constexpr float kFollowOffsetY = 10.0f;

// A chase level: the player car drives at 10 on a road centred on 0 with its chase point, the
// camera has the race-start components with the record's defaults, and an enemy car is ahead.
class CameraCrashTest : public CameraCrashFixture {
protected:
    void SetUpRig(const std::string& followProperty = "{}") {
        SystemBase::New<OffsetRoad>()->SetCenterX(0.0f);
        car = AddCar();
        car->AddComponent(new FixedSpeedUpdater(10.0f));
        car->AddComponent(new PlayerCarForwardMovement());
        car->AddComponent(new PlayerCarChasePositionEvaluate());
        enemy = AddEnemyCar(engine::Vector3(3.0f, 0.0f, 40.0f));
        other = AddEnemyCar(engine::Vector3(-4.0f, 0.0f, 60.0f));
        camera = AddRigCamera(followProperty);
        AddLevelStartComponents(camera, true);
        crash = Crash(camera);
        ASSERT_NE(crash, nullptr);
        Frames(4);
        ASSERT_EQ(crash->CurrentCameraPeriod(), Period::None);
    }

    // Fires the crash and runs the frame that takes it up; the periods start counting from
    // the end of this frame.
    void CrashNow(EnemyCarEntity* crashed, bool isLastEnemyCar = false) {
        FireCrash(crashed, isLastEnemyCar);
        Frame();
        ASSERT_FALSE(crash->EnemyCarCrashedTrigger());
    }

    PlayerCarEntity* car = nullptr;
    EnemyCarEntity* enemy = nullptr;
    EnemyCarEntity* other = nullptr;
    LevelCameraEntity* camera = nullptr;
    CameraEnemyCarCrashedUpdater* crash = nullptr;
};

class CameraRaceStartTest : public CameraCrashTest, public ::testing::WithParamInterface<bool> {};

TEST_P(CameraRaceStartTest, TheCrashCameraJoinsEveryRaceAfterTheFollowsAndTheBoostUpdater) {
    const bool isChaseLevel = GetParam();
    car = AddCar();
    car->AddComponent(new PlayerCarChasePositionEvaluate());
    camera = AddRigCamera();
    camera->AddComponent(new NormalCameraBehaviour());
    AddLevelStartComponents(camera, isChaseLevel);
    ASSERT_NE(Crash(camera), nullptr);
    const std::vector<EntityComponentBase*> parts = camera->AttachedComponents();
    ASSERT_EQ(parts.size(), 5u);
    EXPECT_EQ(parts[0], ForwardFollow(camera));
    EXPECT_EQ(parts[1], SidewaysFollow(camera));
    EXPECT_EQ(parts[2], SpeedUp(camera));
    // Before the composer, which reads its zoom in the same frame.
    EXPECT_EQ(parts[3], Crash(camera));
    EXPECT_EQ(parts[4], Composer(camera));
    EXPECT_EQ(Crash(camera)->CurrentCameraPeriod(), Period::None);
    EXPECT_FALSE(Crash(camera)->IsCrashLastEnemyCarComplete());
}

INSTANTIATE_TEST_SUITE_P(Levels, CameraRaceStartTest, ::testing::Bool(), [](const auto& info) {
    return std::string(info.param ? "ChaseLevel" : "NormalLevel");
});

// Each period moves first in the frame after the one that started it and ends in the first
// frame that has run its full length of real time.
const int kInFrames = CameraCrashFixture::FramesFor(0.5f);
const int kHoldFrames = CameraCrashFixture::FramesFor(0.9f);
const int kOutFrames = CameraCrashFixture::FramesFor(0.5f);

class CameraOneCrashTest : public CameraCrashTest, public ::testing::WithParamInterface<bool> {};

TEST_P(CameraOneCrashTest, SlowsTheGameOnRealTimeAndFollowsTheEnemyUntilTheHoldEnds) {
    const bool isLast = GetParam();
    ASSERT_NO_FATAL_FAILURE(SetUpRig());
    CrashNow(enemy, isLast);
    EXPECT_EQ(crash->CurrentCameraPeriod(), Period::In);
    EXPECT_EQ(ForwardFollowedEnemy(camera), enemy);
    EXPECT_EQ(SidewaysFollowedEnemy(camera), enemy);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);

    const int holdStart = kInFrames;
    const int outStart = holdStart + kHoldFrames;
    const int outEnd = outStart + kOutFrames;
    float lastTimeScale = 1.0f;
    float lastZoom = 0.0f;
    float lastGap = 40.0f - Position(camera).z;
    float lastX = Position(camera).x;
    for (int frame = 1; frame <= outEnd + 30; ++frame) {
        Frame();
        SCOPED_TRACE("frame " + std::to_string(frame) + ", " + std::to_string(frame * kFrame) +
                     " real seconds after the crash");
        const float scale = engine::Time::TimeScale();
        const float zoom = crash->EnemyCarCrashedAddOffsetFov();
        ASSERT_FLOAT_EQ(Fov(camera), kFov - zoom);
        ASSERT_NEAR(Position(camera).y,
                    car->CachedTransform()->Position().y + kFollowOffsetY -
                        Composer(camera)->CameraAddOffsetY(),
                    1e-4f);
        if (frame < holdStart) {
            ASSERT_EQ(crash->CurrentCameraPeriod(), Period::In);
            ASSERT_LT(scale, lastTimeScale);
            ASSERT_GT(scale, kSlowTimeScale);
            ASSERT_GT(zoom, lastZoom);
            ASSERT_LT(zoom, kZoom);
        } else if (frame < outStart) {
            ASSERT_EQ(crash->CurrentCameraPeriod(), Period::Maintain);
            ASSERT_FLOAT_EQ(scale, kSlowTimeScale);
            ASSERT_FLOAT_EQ(zoom, kZoom);
            ASSERT_FLOAT_EQ(Composer(camera)->CameraAddOffsetY(), kDrop);
            if (frame > holdStart) {
                // The game itself runs slowed down.
                ASSERT_FLOAT_EQ(engine::Time::DeltaTime(), kFrame * kSlowTimeScale);
            }
        } else if (frame < outEnd) {
            ASSERT_EQ(crash->CurrentCameraPeriod(), Period::Out);
            ASSERT_LE(zoom, frame == outStart ? kZoom : lastZoom);
            if (isLast) {
                ASSERT_FLOAT_EQ(scale, kSlowTimeScale);
            } else if (frame > outStart) {
                ASSERT_GT(scale, lastTimeScale);
            }
        } else {
            ASSERT_EQ(crash->CurrentCameraPeriod(), Period::None);
            ASSERT_EQ(zoom, 0.0f);
            ASSERT_FLOAT_EQ(Fov(camera), kFov);
            // After the last enemy car the game stays slowed down.
            ASSERT_FLOAT_EQ(scale, isLast ? kSlowTimeScale : 1.0f);
        }
        if (frame < outStart) {
            ASSERT_EQ(ForwardFollowedEnemy(camera), enemy);
            ASSERT_EQ(SidewaysFollowedEnemy(camera), enemy);
            ASSERT_FALSE(crash->IsCrashLastEnemyCarComplete());
            // Closing in on the car from behind and sliding over towards its side of the road.
            const float gap = 40.0f - Position(camera).z;
            ASSERT_LT(gap, lastGap);
            ASSERT_GT(gap, 1.0f);
            ASSERT_GT(Position(camera).x, lastX);
            ASSERT_LT(Position(camera).x, 3.0f);
            lastGap = gap;
            lastX = Position(camera).x;
        } else {
            ASSERT_TRUE(FollowsThePlayer(camera));
            ASSERT_EQ(crash->IsCrashLastEnemyCarComplete(), isLast);
        }
        lastTimeScale = scale;
        lastZoom = zoom;
    }
    // The drop is handed back to the boost updater, which holds it at 0 without a boost.
    EXPECT_NEAR(Composer(camera)->CameraAddOffsetY(), 0.0f, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Crashes, CameraOneCrashTest, ::testing::Bool(), [](const auto& info) {
    return std::string(info.param ? "LastEnemyCar" : "NotTheLast");
});

TEST_F(CameraCrashTest, ACrashDuringTheOutPeriodComesBackInFasterAndFollowsTheNewCar) {
    ASSERT_NO_FATAL_FAILURE(SetUpRig());
    CrashNow(enemy);
    Frames(kInFrames + kHoldFrames);
    ASSERT_EQ(crash->CurrentCameraPeriod(), Period::Out);
    // The out period has run 13 frames, a little over 0.2 s, when the second crash is taken up.
    Frames(12);
    CrashNow(other);
    const float zoom = crash->EnemyCarCrashedAddOffsetFov();
    ASSERT_GT(zoom, 0.0f);
    ASSERT_LT(zoom, kZoom * 0.5f);
    EXPECT_EQ(crash->CurrentCameraPeriod(), Period::In);
    EXPECT_EQ(ForwardFollowedEnemy(camera), other);
    EXPECT_EQ(SidewaysFollowedEnemy(camera), other);

    // Only the share of the zoom still missing is gone through, in that share of the in time.
    const int inFrames = FramesFor(0.5f * (kZoom - zoom) / kZoom);
    ASSERT_LT(inFrames, kInFrames - 5);
    Frames(inFrames - 1);
    EXPECT_EQ(crash->CurrentCameraPeriod(), Period::In);
    EXPECT_GT(engine::Time::TimeScale(), kSlowTimeScale);
    EXPECT_LT(crash->EnemyCarCrashedAddOffsetFov(), kZoom);
    Frame();
    EXPECT_EQ(crash->CurrentCameraPeriod(), Period::Maintain);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), kSlowTimeScale);
    EXPECT_FLOAT_EQ(crash->EnemyCarCrashedAddOffsetFov(), kZoom);
    Frames(kHoldFrames - 1);
    EXPECT_EQ(ForwardFollowedEnemy(camera), other);
    Frame();
    EXPECT_EQ(crash->CurrentCameraPeriod(), Period::Out);
    EXPECT_TRUE(FollowsThePlayer(camera));
}

struct SecondCrashCase {
    const char* name;
    // Frames after the first crash at which the second one is taken up.
    int atFrame;
    // Frames after the first crash at which the out period starts.
    int outStart;
};

class CameraSecondCrashTest : public CameraCrashTest,
                              public ::testing::WithParamInterface<SecondCrashCase> {};

TEST_P(CameraSecondCrashTest, FollowsTheNewCarAndKeepsTheCameraSlowedUntilItsHoldIsOver) {
    const SecondCrashCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(SetUpRig());
    CrashNow(enemy);
    Frames(c.atFrame - 1);
    CrashNow(other);
    EXPECT_EQ(ForwardFollowedEnemy(camera), other);
    EXPECT_EQ(SidewaysFollowedEnemy(camera), other);
    for (int frame = c.atFrame + 1; frame < c.outStart; ++frame) {
        Frame();
        ASSERT_NE(crash->CurrentCameraPeriod(), Period::Out) << "frame " << frame;
        ASSERT_EQ(ForwardFollowedEnemy(camera), other) << "frame " << frame;
    }
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), kSlowTimeScale);
    Frame();
    EXPECT_EQ(crash->CurrentCameraPeriod(), Period::Out);
    EXPECT_TRUE(FollowsThePlayer(camera));
}

INSTANTIATE_TEST_SUITE_P(Crashes, CameraSecondCrashTest,
                         ::testing::Values(
                             // Zooming in goes on as it was; only the car changes.
                             SecondCrashCase{"DuringTheInPeriod", 10, kInFrames + kHoldFrames},
                             // The hold starts over.
                             SecondCrashCase{"DuringTheHold", kInFrames + 20,
                                             kInFrames + 20 + kHoldFrames}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraCrashTest, OfTwoCrashesInOneFrameTheLastOneIsFollowed) {
    ASSERT_NO_FATAL_FAILURE(SetUpRig());
    FireCrash(enemy);
    FireCrash(other, true);
    Frame();
    EXPECT_EQ(crash->CurrentCameraPeriod(), Period::In);
    EXPECT_EQ(ForwardFollowedEnemy(camera), other);
    EXPECT_EQ(SidewaysFollowedEnemy(camera), other);
    // And it was the last enemy car, so the game stays slowed down.
    Frames(kInFrames + kHoldFrames + kOutFrames + 10);
    EXPECT_EQ(crash->CurrentCameraPeriod(), Period::None);
    EXPECT_TRUE(crash->IsCrashLastEnemyCarComplete());
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), kSlowTimeScale);
}

TEST_F(CameraCrashTest, ACrashWaitsForAPlayerCar) {
    EnemyCarEntity* crashed = AddEnemyCar(engine::Vector3(0.0f, 0.0f, 30.0f));
    camera = AddRigCamera();
    crash = new CameraEnemyCarCrashedUpdater();
    camera->AddComponent(crash);
    FireCrash(crashed, true);
    Frames(40);
    EXPECT_TRUE(crash->EnemyCarCrashedTrigger());
    EXPECT_EQ(crash->CurrentCameraPeriod(), Period::None);
    EXPECT_EQ(ForwardFollow(camera), nullptr);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);

    AddCar();
    EXPECT_FALSE(crash->EnemyCarCrashedTrigger());
    EXPECT_EQ(crash->CurrentCameraPeriod(), Period::In);
    EXPECT_EQ(ForwardFollowedEnemy(camera), crashed);
    EXPECT_EQ(SidewaysFollowedEnemy(camera), crashed);
    Frame();
    EXPECT_LT(engine::Time::TimeScale(), 1.0f);
}

TEST_F(CameraCrashTest, ACarGoneBeforeTheCrashIsTakenUpStillSlowsTheGame) {
    ASSERT_NO_FATAL_FAILURE(SetUpRig());
    const float cameraZ = Position(camera).z;
    FireCrash(enemy);
    EntityUtility::HideEntity(enemy);
    Frame();
    EXPECT_EQ(crash->CurrentCameraPeriod(), Period::In);
    ASSERT_NE(dynamic_cast<CameraForwardFollowEnemyCar*>(ForwardFollow(camera)), nullptr);
    EXPECT_EQ(ForwardFollowedEnemy(camera), nullptr);
    EXPECT_FLOAT_EQ(Position(camera).z, cameraZ);
    Frames(kInFrames);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), kSlowTimeScale);
    EXPECT_FLOAT_EQ(Position(camera).z, cameraZ);
}

TEST_F(CameraCrashTest, TheBoostOffsetsWaitWhileTheCrashCameraRuns) {
    ASSERT_NO_FATAL_FAILURE(
        SetUpRig(R"({"speedUpChangeDelayTime": 0, "inRaceSpeedUpChangeSpeed": 4})"));
    StartBoost(car, 5.0f);
    Frames(8);
    // The boost updater runs before the crash camera, so it still blends in the crash's frame.
    CrashNow(enemy);
    auto* boost = dynamic_cast<CameraInRaceCarSpeedUpUpdater*>(SpeedUp(camera));
    ASSERT_NE(boost, nullptr);
    const float boostTime = boost->TimeCountFromSpeedUp();
    const float rotateX = boost->CameraSpeedUpAddRotateX();
    const float shiftZ = boost->CameraSpeedUpAddOffsetZ();
    ASSERT_GT(rotateX, 0.0f);
    ASSERT_GT(shiftZ, 0.0f);
    const int crashFrames = kInFrames + kHoldFrames + kOutFrames;
    for (int frame = 1; frame < crashFrames; ++frame) {
        Frame();
        ASSERT_NE(crash->CurrentCameraPeriod(), Period::None) << "frame " << frame;
        ASSERT_EQ(boost->CameraSpeedUpAddRotateX(), rotateX) << "frame " << frame;
        ASSERT_EQ(boost->CameraSpeedUpAddOffsetZ(), shiftZ) << "frame " << frame;
    }
    // The boost has gone on counting meanwhile, and in the frame the crash camera is done its
    // offsets move again.
    Frame();
    ASSERT_EQ(crash->CurrentCameraPeriod(), Period::None);
    ASSERT_TRUE(Boosting(car));
    EXPECT_GT(boost->TimeCountFromSpeedUp(), boostTime + 0.5f);
    EXPECT_GT(boost->CameraSpeedUpAddRotateX(), rotateX);
    EXPECT_GT(boost->CameraSpeedUpAddOffsetZ(), shiftZ);
    EXPECT_GT(Composer(camera)->CameraAddOffsetY(), 0.0f);
}

struct LeaveCase {
    const char* name;
    // Frames after the crash at which the camera goes.
    int atFrame;
    // The level is unloaded (the camera system goes and hides the camera) rather than the
    // component taken off the camera.
    bool unload;
};

class CameraCrashLeaveTest : public CameraCrashTest,
                             public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(CameraCrashLeaveTest, LeavingInSlowMotionRestoresTheGameSpeed) {
    const LeaveCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(SetUpRig());
    CrashNow(enemy, true);
    Frames(c.atFrame);
    ASSERT_LT(engine::Time::TimeScale(), 1.0f);
    framework::EventComponent* hub = Framework::EventComponent();
    ASSERT_EQ(hub->Count(OnEnemyCarCrashedDetailEventArgs::UniqueId()), 1);

    if (c.unload) {
        cameras->RemoveSelf();
        EXPECT_FALSE(camera->Available());
    } else {
        camera->RemoveComponent(CameraEnemyCarCrashedUpdater::UniqueId());
    }
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_EQ(hub->Count(OnEnemyCarCrashedDetailEventArgs::UniqueId()), 0);
    // The sequence went with it: nothing slows the game down again.
    for (int frame = 1; frame <= kInFrames + kHoldFrames + kOutFrames; ++frame) {
        Frame();
        ASSERT_EQ(engine::Time::TimeScale(), 1.0f) << "frame " << frame;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Leaves, CameraCrashLeaveTest,
    ::testing::Values(LeaveCase{"RemovedWhileZoomingIn", 10, false},
                      LeaveCase{"UnloadedDuringTheHold", kInFrames + 10, true},
                      // The sequences are over, but the last enemy car left the game slowed.
                      LeaveCase{"UnloadedAfterTheLastEnemyCar",
                                kInFrames + kHoldFrames + kOutFrames + 10, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraCrashTest, LeavingWithoutACrashLeavesTheTimeScaleToOthers) {
    ASSERT_NO_FATAL_FAILURE(SetUpRig());
    // The tap to start slows the game itself.
    engine::Time::SetTimeScale(0.25f);
    cameras->RemoveSelf();
    EXPECT_EQ(engine::Time::TimeScale(), 0.25f);
}

}  // namespace
}  // namespace game::testing
