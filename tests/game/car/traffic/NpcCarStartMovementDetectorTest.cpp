/*
 * Checks when a parked traffic car sets off. The detector compares the car's lead over the player
 * with the distance in the car's setting; once the lead is small enough it takes itself off and
 * NpcCarForwardMovement drives from then on. The cases cover the limit itself, a player who drives
 * up later and a scene with no player.
 */
#include "game/car/traffic/NpcCarStartMovementDetector.h"

#include <gtest/gtest.h>

#include <string>

#include "game/car/traffic/NpcCarForwardMovement.h"
#include "tests/game/car/traffic/TrafficCarFixture.h"

namespace game::testing {
namespace {

struct StartCase {
    const char* name;
    float startDistance;  // the setting's distanceToPlayerToStartMove
    float ahead;          // the car's lead over the player
    bool starts;
};

class NpcCarStartMovementDetectorTest : public TrafficCarFixture,
                                        public ::testing::WithParamInterface<StartCase> {};

TEST_P(NpcCarStartMovementDetectorTest, TheCarStartsOnceThePlayerIsNearEnough) {
    const StartCase& c = GetParam();
    AddPlayer();
    // The car stands one lane to the side, yet a lead of exactly 30 still starts it although the
    // straight line to the player is about 30.2, so only the distance along the road counts.
    NpcCarEntity* car =
        AddTraffic(engine::Vector3(3.8f, 0.0f, c.ahead), 10.0f,
                   R"({"distanceToPlayerToStartMove": )" + std::to_string(c.startDistance) + "}");
    car->AddComponent(new NpcCarStartMovementDetector());

    Frame();
    // Detector and movement swap places: a started car has only the movement, a waiting one only
    // the detector.
    EXPECT_EQ(Part<NpcCarStartMovementDetector>(car) == nullptr, c.starts);
    ASSERT_EQ(Part<NpcCarForwardMovement>(car) != nullptr, c.starts);
    // Measured after the starting frame, so the second that follows is counted from wherever that
    // frame left the car.
    const float z = CarZ(car);
    Frames(64);
    // One second at its cruising speed of 10, or parked where it was put.
    EXPECT_FLOAT_EQ(CarZ(car), c.starts ? z + 10.0f : c.ahead);
    EXPECT_FLOAT_EQ(X(car), 3.8f);
}

// Leads of 30 and 31 pin the limit as inclusive. The last two cases would turn out the other way
// with the default of 30.
INSTANTIATE_TEST_SUITE_P(
    Leads, NpcCarStartMovementDetectorTest,
    ::testing::Values(StartCase{"OneUnitTooFar", 30.0f, 31.0f, false},
                      StartCase{"AtTheDistance", 30.0f, 30.0f, true},
                      StartCase{"AlreadyPassedByThePlayer", 30.0f, -6.0f, true},
                      StartCase{"TheSettingsDistanceCounts", 50.0f, 45.0f, true},
                      StartCase{"TheSettingsDistanceCountsAsALimitToo", 20.0f, 25.0f, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TrafficCarFixture, AParkedCarStartsWhenThePlayerDrivesUpToIt) {
    PlayerCarEntity* player = AddPlayer();
    NpcCarEntity* car = AddTraffic(engine::Vector3(0.0f, 0.0f, 40.0f));
    car->AddComponent(new NpcCarStartMovementDetector());
    Frames(3);
    ASSERT_NE(Part<NpcCarStartMovementDetector>(car), nullptr);
    // The lead drops from 40 to 30, just reaching the default distance.
    player->CachedTransform()->SetPosition(engine::Vector3(0.0f, 0.0f, 10.0f));
    Frame();
    EXPECT_EQ(Part<NpcCarStartMovementDetector>(car), nullptr);
    EXPECT_NE(Part<NpcCarForwardMovement>(car), nullptr);
}

TEST_F(TrafficCarFixture, WithoutAPlayerCarTheCarKeepsWaiting) {
    // At 5 from the origin, a player standing there would start it, so only the missing player
    // keeps it waiting.
    NpcCarEntity* car = AddTraffic(engine::Vector3(0.0f, 0.0f, 5.0f));
    car->AddComponent(new NpcCarStartMovementDetector());
    Frames(3);
    EXPECT_NE(Part<NpcCarStartMovementDetector>(car), nullptr);
    EXPECT_EQ(Part<NpcCarForwardMovement>(car), nullptr);
}

}  // namespace
}  // namespace game::testing
