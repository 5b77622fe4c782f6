/*
 * Checks the speed phases of an opponent: start, normal and stop. A car holds one phase at a time
 * under a shared id, and a new phase takes over the speed its predecessor had reached. The start
 * phase needs a player car and gives way when its lead time is over; the player's finish event
 * brings in the stop phase and takes the steering components away. The forward movement reads the
 * current phase's speed, so tests without it can watch speeds while the car stands still.
 */
#include "game/car/racing/RacingNpcCarForwardSpeedUpdater.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "game/car/CarSideMovement.h"
#include "game/car/racing/RacingNpcCarControlInput.h"
#include "game/car/racing/RacingNpcCarForwardMovement.h"
#include "game/car/racing/RacingNpcCarPathFinder.h"
#include "tests/game/car/racing/RacingNpcCarFixture.h"

namespace game::testing {
namespace {

using Start = RacingNpcCarStartForwardSpeedUpdater;
using Normal = RacingNpcCarNormalForwardSpeedUpdater;
using Stop = RacingNpcCarStopForwardSpeedUpdater;

using RacingNpcCarForwardSpeedUpdaterTest = RacingNpcCarFixture;

// Frames last 1/64 s, so 50 per second squared adds 0.78125 a frame: 25 after 32 frames and 50
// after 64.
TEST_F(RacingNpcCarForwardSpeedUpdaterTest,
       WithTheDefaultsItReaches50InASecondAndCruisesAfterFive) {
    AddPlayer();
    RacingNpcCarEntity* car = AddOpponent({0.0f, 0.0f, 20.0f});
    car->AddComponent(new Start());
    EXPECT_EQ(Speed(car), 0.0f) << "from standstill";
    EXPECT_EQ(dynamic_cast<Start*>(Phase(car))->Timer(), 5.0f);
    Frames(32);
    EXPECT_FLOAT_EQ(Speed(car), 25.0f) << "50 per second squared";
    Frames(32);
    EXPECT_FLOAT_EQ(Speed(car), 50.0f);
    // With the 64 frames already run this makes 319 of the 320 in five seconds, so the single
    // frame after it is the one that ends the start phase.
    Frames(5 * 64 - 64 - 1);
    ASSERT_TRUE(InPhase<Start>(car)) << "the lead lasts five seconds";
    EXPECT_FLOAT_EQ(Speed(car), 50.0f);
    Frame();
    ASSERT_TRUE(InPhase<Normal>(car));
    EXPECT_FLOAT_EQ(Speed(car), 50.0f);
    Frames(3 * 64);
    EXPECT_TRUE(InPhase<Normal>(car));
    EXPECT_FLOAT_EQ(Speed(car), 50.0f);
}

TEST_F(RacingNpcCarForwardSpeedUpdaterTest, TheNormalPhaseTakesOverTheSpeedAndClimbsToItsOwn) {
    AddPlayer();
    RacingNpcCarEntity* car = AddOpponent({0.0f, 0.0f, 20.0f}, R"({"speedParameter": {
        "startLeadingForwardSpeed": 30, "startKeepLeadingDuration": 1, "normalForwardSpeed": 60,
        "forwardAccelerateSpeed": 50}})");
    car->AddComponent(new Start());
    // Reaching 30 takes 38.4 steps of 0.78125, so by frame 63 the car has long been level and
    // waits for its one second to end.
    Frames(63);
    ASSERT_TRUE(InPhase<Start>(car));
    EXPECT_FLOAT_EQ(Speed(car), 30.0f);
    // The phase added in the car's update runs in that same update: one step above 30.
    Frame();
    ASSERT_TRUE(InPhase<Normal>(car));
    EXPECT_FLOAT_EQ(Speed(car), 30.0f + 50.0f / 64.0f);
    // With the step from the changeover frame that makes 33 steps, 25.78 in total, and a speed of
    // 55.78.
    Frames(32);
    EXPECT_FLOAT_EQ(Speed(car), 30.0f + 33.0f * 50.0f / 64.0f);
    // Now 43 steps would add 33.6, more than the 30 to go, so this also shows that the climb is
    // capped at 60.
    Frames(10);
    EXPECT_FLOAT_EQ(Speed(car), 60.0f) << "the 30 to go take 0.6 s";
}

// One start situation: lead is the opponent's z with the player at the origin, and extraFields is
// raw JSON appended to the entity template, so it must begin with a comma.
struct StartCase {
    const char* name;
    float lead;
    std::string extraFields;
    bool playerHasSpeedUpdater;
    float speedAfterASecond;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in StartCase's namespace;
// failures then show the case name instead of raw bytes.
void PrintTo(const StartCase& c, std::ostream* os) {
    *os << c.name;
}

class RacingNpcCarStartSpeedTest : public RacingNpcCarFixture,
                                   public ::testing::WithParamInterface<StartCase> {};

TEST_P(RacingNpcCarStartSpeedTest, FarAheadItDrivesTowardsThePlayersRealSpeed) {
    const StartCase& c = GetParam();
    PlayerCarEntity* player = AddPlayer(30.0f);
    if (!c.playerHasSpeedUpdater) {
        player->RemoveComponent(PlayerCarForwardSpeedUpdater::UniqueId());
    }
    // The car gets no forward movement, so its own z stays at the given lead while the speed
    // settles.
    RacingNpcCarEntity* car = AddOpponent({3.8f, 0.0f, c.lead}, "{}", c.extraFields);
    car->AddComponent(new Start());
    // Both targets lie above 25, so half a second in they are level.
    Frames(32);
    EXPECT_FLOAT_EQ(Speed(car), 25.0f);
    Frames(32);
    EXPECT_FLOAT_EQ(Speed(car), c.speedAfterASecond);
    // A further second shows that the speed has settled and was not merely passing through the
    // expected value.
    Frames(64);
    EXPECT_FLOAT_EQ(Speed(car), c.speedAfterASecond);
}

// The cases at 99.5 and 100 pin the limit as inclusive: exactly at the distance the car already
// takes the player's 30. A player without a speed updater leaves it at 50 even far ahead. The
// names become part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Leads, RacingNpcCarStartSpeedTest,
    ::testing::Values(StartCase{"Near", 50.0f, "", true, 50.0f},
                      StartCase{"BehindThePlayer", -20.0f, "", true, 50.0f},
                      StartCase{"JustShortOfTheDistance", 99.5f, "", true, 50.0f},
                      StartCase{"AtTheDistance", 100.0f, "", true, 30.0f},
                      StartCase{"FarAhead", 150.0f, "", true, 30.0f},
                      StartCase{"FarAheadOfAPlayerWithoutASpeedUpdater", 150.0f, "", false, 50.0f},
                      StartCase{"TheTemplatesOwnDistance", 70.0f,
                                R"(, "startTryAheadPlayerDistance": 60)", true, 30.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RacingNpcCarForwardSpeedUpdaterTest, WithoutAPlayerCarTheStartPhaseWaits) {
    RacingNpcCarEntity* car = AddOpponent({0.0f, 0.0f, 20.0f});
    car->AddComponent(new Start());
    // Six seconds exceed the five of the lead, so a timer running without a player would have
    // ended the phase.
    Frames(6 * 64);
    ASSERT_TRUE(InPhase<Start>(car));
    EXPECT_EQ(Speed(car), 0.0f);
    EXPECT_EQ(dynamic_cast<Start*>(Phase(car))->Timer(), 5.0f);
}

TEST_F(RacingNpcCarForwardSpeedUpdaterTest,
       ThePlayersFinishStopsTheSteeringAndTheCarsWithinASecond) {
    AddRoad();
    AddPlayer();
    // Weaves fall due every quarter second, so the cars change lanes until the finish.
    const std::string setting = R"({"pathFindParameter": {"minSwitchLaneInterval": 0.25,
        "maxSwitchLaneInterval": 0.25}})";
    RacingNpcCarEntity* cars[] = {AddOpponent({kRacingLaneX[1], 0.0f, 30.0f}, setting),
                                  AddOpponent({kRacingLaneX[3], 0.0f, 60.0f}, setting)};
    framework::EventComponent* hub = Framework::EventComponent();
    // Other parts of the scene may listen to the finish too, so the counts are compared with this
    // baseline and not with fixed numbers.
    const int finishListeners = hub->Count(OnPlayerReachFinishLineEventArgs::UniqueId());
    for (RacingNpcCarEntity* car : cars) {
        car->AddComponent(new RacingNpcCarPathFinder());
        car->AddComponent(new Normal(50.0f));
        car->AddComponent(new RacingNpcCarForwardMovement());
        car->AddComponent(new RacingNpcCarControlInput());
        car->AddComponent(new CarSideMovement());
    }
    EXPECT_EQ(hub->Count(OnPlayerReachFinishLineEventArgs::UniqueId()), finishListeners + 2);
    bool weaved[2] = {false, false};
    // The lane is sampled after every frame and the result is latched, because a car may have
    // weaved back to its first lane by the end of the half second.
    for (int frame = 0; frame < 32; ++frame) {
        Frame();
        weaved[0] = weaved[0] || Part<RacingNpcCarPathFinder>(cars[0])->TargetLaneIndex() != 1;
        weaved[1] = weaved[1] || Part<RacingNpcCarPathFinder>(cars[1])->TargetLaneIndex() != 3;
    }
    ASSERT_TRUE(weaved[0] && weaved[1]) << "the cars change lanes before the finish";

    // The hub delivers the event at the end of the next frame, after the cars have updated. That
    // frame therefore puts the stop phase in place without braking yet, and the speed is still 50.
    FinishRace();
    Frame();
    float x[2];
    float z[2];
    for (int i = 0; i < 2; ++i) {
        RacingNpcCarEntity* car = cars[i];
        ASSERT_TRUE(InPhase<Stop>(car));
        EXPECT_NEAR(Speed(car), 50.0f, 1e-4f) << "the stop starts from the cruising speed";
        EXPECT_EQ(Part<RacingNpcCarPathFinder>(car), nullptr);
        EXPECT_EQ(Input(car), nullptr);
        // With path finder and control input gone the side movement has no new target, so this X
        // must hold to the end, even if the car was between two lanes.
        x[i] = Position(car).x;
    }
    // Back at the baseline: both cars have given up their finish handlers along with the phase
    // they left.
    EXPECT_EQ(hub->Count(OnPlayerReachFinishLineEventArgs::UniqueId()), finishListeners);
    Frames(32);
    for (RacingNpcCarEntity* car : cars) {
        EXPECT_FLOAT_EQ(Speed(car), 25.0f) << "50 per second squared";
    }
    // The second 32 steps take off the remaining 25, so the cars are at rest one second after the
    // finish, and z is recorded as their resting place.
    Frames(32);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(Speed(cars[i]), 0.0f);
        z[i] = Position(cars[i]).z;
    }
    // Another finish changes nothing: the stop phase does not listen.
    FinishRace();
    Frames(64);
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(InPhase<Stop>(cars[i]));
        EXPECT_EQ(Position(cars[i]).x, x[i]) << "the X of the moment of the finish";
        EXPECT_EQ(Position(cars[i]).z, z[i]) << "at rest";
    }
}

// The movement is attached before a speed phase exists and must tolerate that; it picks the phase
// up once one is added.
TEST_F(RacingNpcCarForwardSpeedUpdaterTest, TheMovementDrivesByThePhasesSpeedAndStandsWithoutOne) {
    RacingNpcCarEntity* car = AddOpponent({3.8f, 0.0f, 10.0f});
    car->AddComponent(new RacingNpcCarForwardMovement());
    Frames(10);
    EXPECT_EQ(Position(car), engine::Vector3(3.8f, 0.0f, 10.0f));
    car->AddComponent(new Normal(50.0f));
    // Half a second at 50 covers 25, from z 10 to 35, and X stays untouched.
    Frames(32);
    EXPECT_EQ(Position(car).x, 3.8f);
    EXPECT_FLOAT_EQ(Position(car).z, 10.0f + 50.0f * 0.5f);
}

}  // namespace
}  // namespace game::testing
