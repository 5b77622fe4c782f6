/*
 * Checks the braking after the finish line, where the speed falls in a straight line to zero over
 * the stop duration. CrossFinishLine copies the speeds while the old updater is still on the car,
 * then removes it and attaches the brake, so the car has one speed updater at a time.
 */
#include "game/car/player/PlayerCarAfterFinishLineSpeedUpdater.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/car/player/PlayerCarInRaceForwardSpeedUpdater.h"
#include "tests/game/car/player/PlayerCarSpeedFixture.h"

namespace game::testing {
namespace {

class PlayerCarAfterFinishLineSpeedUpdaterTest : public PlayerCarSpeedFixture,
                                                 public ::testing::WithParamInterface<float> {
protected:
    // The finish line's swap: the brake takes over the running updater's speeds.
    static PlayerCarAfterFinishLineSpeedUpdater* CrossFinishLine(PlayerCarEntity* car) {
        PlayerCarForwardSpeedUpdater* running = Updater(car);
        auto* brake = new PlayerCarAfterFinishLineSpeedUpdater();
        brake->CopySpeedsFrom(*running);
        car->RemoveComponent(running);
        car->AddComponent(brake);
        return brake;
    }
};

TEST_P(PlayerCarAfterFinishLineSpeedUpdaterTest, BrakesLinearlyToAStandstillInTheStopDuration) {
    const float speed = GetParam();
    PlayerCarEntity* car = AddCar();
    auto* inRace = new PlayerCarInRaceForwardSpeedUpdater();
    inRace->SetVirtualForwardSpeed(speed);
    inRace->SetRealForwardSpeed(speed);
    car->AddComponent(inRace);

    PlayerCarAfterFinishLineSpeedUpdater* brake = CrossFinishLine(car);
    ASSERT_EQ(Updater(car), brake);
    EXPECT_EQ(brake->VirtualForwardSpeed(), speed);
    EXPECT_EQ(brake->RealForwardSpeed(), speed);
    // The rate is half the starting speed, so the stop takes 2 s, or 128 frames, at whatever speed
    // the line is crossed: 12 loses 6 a second.
    EXPECT_FLOAT_EQ(brake->DecelerateSpeed(), speed / 2.0f);

    for (int frame = 1; frame <= 128; ++frame) {
        Frame();
        ASSERT_FLOAT_EQ(brake->RealForwardSpeed(), speed - speed / 2.0f * kFrame * frame)
            << "frame " << frame;
    }
    EXPECT_EQ(brake->RealForwardSpeed(), 0.0f);
    // Once the car stands, further frames must not push the speed below zero.
    Frames(10);
    EXPECT_EQ(brake->RealForwardSpeed(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Speeds, PlayerCarAfterFinishLineSpeedUpdaterTest,
                         ::testing::Values(12.0f, 20.0f, 55.0f), [](const auto& info) {
                             // The cast drops the decimal point, which GoogleTest does not accept
                             // in a test name.
                             return "Speed" + std::to_string(static_cast<int>(info.param));
                         });

using PlayerCarAfterFinishLineZeroStopTest = PlayerCarSpeedFixture;

TEST_F(PlayerCarAfterFinishLineZeroStopTest, NoStopDurationStandsAtTheFirstFrameWithTime) {
    PlayerCarEntity* car = AddCar(0.0f, R"({"afterFinishLineStopDuration": 0})");
    auto* brake = new PlayerCarAfterFinishLineSpeedUpdater();
    brake->SetRealForwardSpeed(12.0f);
    car->AddComponent(brake);
    // A frame in which no time passes leaves the speed at 12 even with a stop duration of zero;
    // the next frame takes all of it at once.
    Frame(0.0f);
    EXPECT_EQ(brake->RealForwardSpeed(), 12.0f);
    Frame();
    EXPECT_EQ(brake->RealForwardSpeed(), 0.0f);
}

}  // namespace
}  // namespace game::testing
