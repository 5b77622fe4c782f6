/*
 * Follows the start of a race, when the car accelerates evenly from standstill to cruising speed
 * and the start updater then gives way to the in-race one. Frames last exactly 1/64 s, so the
 * frame of the handover can be stated exactly. During the ramp there is no chase point and the
 * camera follows the car. In the handover frame the updater is replaced, the chase point appears
 * and the camera's follow changes over to it. A separate test runs the same ramp with no camera in
 * the level.
 */
#include "game/car/player/PlayerCarStartBoostForwardSpeedUpdater.h"

#include <gtest/gtest.h>

#include <string>

#include "game/camera/CameraForwardFollowCar.h"
#include "game/camera/CameraForwardFollowChasePoint.h"
#include "game/car/player/PlayerCarChasePositionEvaluate.h"
#include "game/car/player/PlayerCarForwardMovement.h"
#include "game/car/player/PlayerCarInRaceForwardSpeedUpdater.h"
#include "tests/game/car/player/PlayerCarSpeedFixture.h"

namespace game::testing {
namespace {

struct RampCase {
    const char* name;
    float cruisingSpeed;
    float acceleration;
    // cruisingSpeed / acceleration seconds in frames of 1/64 s.
    int frames;
};

class PlayerCarStartBoostForwardSpeedUpdaterTest : public PlayerCarSpeedFixture,
                                                   public ::testing::WithParamInterface<RampCase> {
protected:
    static CameraForwardFollow* ForwardFollow(const LevelCameraEntity* camera) {
        // Both follow variants are found under the base class's id, so callers need a dynamic_cast
        // to tell which one is attached.
        return camera->GetComponent<CameraForwardFollow>(CameraForwardFollow::UniqueId());
    }
};

TEST_P(PlayerCarStartBoostForwardSpeedUpdaterTest,
       RampsLinearlyToCruisingSpeedThenHandsOverInTheSameFrame) {
    const RampCase& ramp = GetParam();
    PlayerCarEntity* car = AddCar(
        5.0f, R"({"normalMaxForwardSpeed": )" + std::to_string(ramp.cruisingSpeed) +
                  R"(, "normalForwardAcceleration": )" + std::to_string(ramp.acceleration) + "}");
    LevelCameraEntity* camera = AddCamera(4.0f, 2.0f, 2.0f);
    camera->AddComponent(new CameraForwardFollowCar());
    car->AddComponent(new PlayerCarStartBoostForwardSpeedUpdater());
    car->AddComponent(new PlayerCarForwardMovement());
    ASSERT_EQ(Updater(car)->RealForwardSpeed(), 0.0f);

    // Stops one frame short of the handover. With 55 and 40 the speed grows by 40 / 64 = 0.625 a
    // frame and stands at 54.375 after frame 87; frame 88 reaches 55.
    for (int frame = 1; frame < ramp.frames; ++frame) {
        Frame();
        // Fetched afresh in each frame, because the handover replaces the component and a pointer
        // kept from before would no longer be the car's updater.
        auto* updater = dynamic_cast<PlayerCarStartBoostForwardSpeedUpdater*>(Updater(car));
        ASSERT_NE(updater, nullptr) << "frame " << frame;
        EXPECT_FLOAT_EQ(updater->RealForwardSpeed(), ramp.acceleration * kFrame * frame);
        EXPECT_EQ(updater->VirtualForwardSpeed(), updater->RealForwardSpeed());
        EXPECT_EQ(Get<PlayerCarChasePositionEvaluate>(car), nullptr);
        EXPECT_NE(dynamic_cast<CameraForwardFollowCar*>(ForwardFollow(camera)), nullptr)
            << "frame " << frame;
    }

    Frame();
    auto* inRace = dynamic_cast<PlayerCarInRaceForwardSpeedUpdater*>(Updater(car));
    ASSERT_NE(inRace, nullptr);
    // Compared exactly: the in-race updater has to take over at cruising speed, with no dip or
    // overshoot on the way.
    EXPECT_EQ(inRace->RealForwardSpeed(), ramp.cruisingSpeed);
    EXPECT_EQ(inRace->VirtualForwardSpeed(), ramp.cruisingSpeed);
    auto* chase = Get<PlayerCarChasePositionEvaluate>(car);
    ASSERT_NE(chase, nullptr);
    // Placed where the car stood and run with it for the rest of the frame.
    EXPECT_FLOAT_EQ(chase->EvaluatePositionZ(), Z(car));
    // The camera's follow was swapped after the chase point existed, or attaching it would
    // have thrown.
    CameraForwardFollow* follow = ForwardFollow(camera);
    ASSERT_NE(dynamic_cast<CameraForwardFollowChasePoint*>(follow), nullptr);

    Frames(10);
    // The same pointer after ten more frames shows that the follow was swapped once and is not
    // replaced again while the race goes on.
    EXPECT_EQ(ForwardFollow(camera), follow);
    EXPECT_EQ(Updater(car)->RealForwardSpeed(), ramp.cruisingSpeed);
}

INSTANTIATE_TEST_SUITE_P(Ramps, PlayerCarStartBoostForwardSpeedUpdaterTest,
                         ::testing::Values(RampCase{"RecordDefaults", 10.0f, 10.0f, 64},
                                           RampCase{"ShippedTuning", 55.0f, 40.0f, 88},
                                           RampCase{"Slow", 6.0f, 2.0f, 192}),
                         [](const auto& info) { return std::string(info.param.name); });

using PlayerCarStartBoostTest = PlayerCarSpeedFixture;

TEST_F(PlayerCarStartBoostTest, TheRampHandsOverWithoutACamera) {
    PlayerCarEntity* car = AddCar();
    car->AddComponent(new PlayerCarStartBoostForwardSpeedUpdater());
    // The default record needs 10 / 10 = 1 s to reach cruising speed, which is 64 frames, so the
    // last of these is the handover frame.
    Frames(64);
    EXPECT_NE(dynamic_cast<PlayerCarInRaceForwardSpeedUpdater*>(Updater(car)), nullptr);
    EXPECT_NE(Get<PlayerCarChasePositionEvaluate>(car), nullptr);
}

}  // namespace
}  // namespace game::testing
