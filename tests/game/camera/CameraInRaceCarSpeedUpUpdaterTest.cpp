#include "game/camera/CameraInRaceCarSpeedUpUpdater.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/camera/CameraEnemyCarCrashedUpdater.h"
#include "tests/game/camera/CameraRigFixture.h"

namespace game::testing {
namespace {

// A 0.25 s delay (16 frames), blended at 4/s (1/16 of what is left each frame) towards a
// shift of 3, a pitch reduction of 10 and a drop of 6 from a height of 10.
constexpr const char* kBoostCamera = R"({"followOffsetY": 10, "followOffsetZ": -10,
    "lookAtAngle": 40, "speedUpChangeDelayTime": 0.25, "inRaceSpeedUpChangeSpeed": 4,
    "speedUpMaxZOffset": 3, "speedUpRotateMaxAngel": 10, "speedUpMaxYOffset": 6})";
constexpr float kKeep = 15.0f / 16.0f;

class CameraInRaceCarSpeedUpTest : public CameraRigFixture {
protected:
    // A standing car at the origin, so the camera's pose shows the offsets alone.
    void SetUpRig() {
        car = AddCar();
        car->AddComponent(new PlayerCarForwardMovement());
        camera = AddRigCamera(kBoostCamera);
        AddLevelStartComponents(camera, false);
        updater = dynamic_cast<CameraInRaceCarSpeedUpUpdater*>(SpeedUp(camera));
        ASSERT_NE(updater, nullptr);
    }

    // The three offsets and the pose they give are all share * their full value.
    void ExpectShare(float share, const std::string& where) const {
        SCOPED_TRACE(where);
        EXPECT_NEAR(updater->CameraSpeedUpAddOffsetZ(), 3.0f * share, 1e-4f);
        EXPECT_NEAR(updater->CameraSpeedUpAddRotateX(), 10.0f * share, 1e-4f);
        EXPECT_NEAR(Composer(camera)->CameraAddOffsetY(), 6.0f * share, 1e-4f);
        EXPECT_EQ(updater->CameraSpeedUpAddOffsetY(), 0.0f);
        EXPECT_NEAR(Position(camera).y, 10.0f - 6.0f * share, 1e-4f);
        EXPECT_NEAR(Position(camera).z, -10.0f + 3.0f * share, 1e-4f);
        EXPECT_TRUE(RotatedBy(camera, 40.0f - 10.0f * share, 0.0f));
    }

    PlayerCarEntity* car = nullptr;
    LevelCameraEntity* camera = nullptr;
    CameraInRaceCarSpeedUpUpdater* updater = nullptr;
};

struct ShortBoostCase {
    const char* name;
    float seconds;
};

class CameraShortBoostTest : public CameraInRaceCarSpeedUpTest,
                             public ::testing::WithParamInterface<ShortBoostCase> {};

TEST_P(CameraShortBoostTest, LeavesTheCameraAsItWas) {
    SetUpRig();
    StartBoost(car, GetParam().seconds);
    for (int frame = 1; frame <= 40; ++frame) {
        Frame();
        ExpectShare(0.0f, "frame " + std::to_string(frame));
        EXPECT_FLOAT_EQ(updater->TimeCountFromSpeedUp(), Boosting(car) ? frame * kFrame : 0.0f);
    }
    EXPECT_FALSE(Boosting(car));
}

INSTANTIATE_TEST_SUITE_P(Boosts, CameraShortBoostTest,
                         ::testing::Values(ShortBoostCase{"HalfTheDelay", 0.125f},
                                           ShortBoostCase{"AsLongAsTheDelay", 0.25f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraInRaceCarSpeedUpTest, StartsAfterTheDelayAndBlendsBackWhenTheBoostEnds) {
    SetUpRig();
    // Present for 31 frames, gone in the update of the 32nd.
    StartBoost(car, 0.5f);
    for (int frame = 1; frame <= 16; ++frame) {
        Frame();
        ExpectShare(0.0f, "delay frame " + std::to_string(frame));
    }
    EXPECT_FLOAT_EQ(updater->TimeCountFromSpeedUp(), 0.25f);
    for (int blended = 1; blended <= 15; ++blended) {
        Frame();
        ExpectShare(1.0f - static_cast<float>(std::pow(kKeep, blended)),
                    "boost frame " + std::to_string(blended));
    }
    ASSERT_TRUE(Boosting(car));
    const float reached = 1.0f - static_cast<float>(std::pow(kKeep, 15));
    for (int back = 1; back <= 30; ++back) {
        Frame();
        ExpectShare(reached * static_cast<float>(std::pow(kKeep, back)),
                    "after frame " + std::to_string(back));
        EXPECT_EQ(updater->TimeCountFromSpeedUp(), 0.0f);
    }
    EXPECT_FALSE(Boosting(car));
}

TEST_F(CameraInRaceCarSpeedUpTest, WithoutACrashCameraTheOffsetsStayPut) {
    SetUpRig();
    camera->RemoveComponent(CameraEnemyCarCrashedUpdater::UniqueId());
    StartBoost(car, 1.0f);
    for (int frame = 1; frame <= 40; ++frame) {
        Frame();
        ExpectShare(0.0f, "frame " + std::to_string(frame));
    }
    // The boost is still counted, so the offsets start at once if a crash camera comes.
    EXPECT_FLOAT_EQ(updater->TimeCountFromSpeedUp(), 40.0f * kFrame);
}

TEST_F(CameraInRaceCarSpeedUpTest, AFrameOfNoTimeNeitherCountsNorBlends) {
    SetUpRig();
    StartBoost(car, 1.0f);
    Frames(20);
    const float z = updater->CameraSpeedUpAddOffsetZ();
    ASSERT_GT(z, 0.0f);
    Frames(5, 0.0f);
    EXPECT_FLOAT_EQ(updater->TimeCountFromSpeedUp(), 20.0f * kFrame);
    EXPECT_EQ(updater->CameraSpeedUpAddOffsetZ(), z);
}

}  // namespace
}  // namespace game::testing
