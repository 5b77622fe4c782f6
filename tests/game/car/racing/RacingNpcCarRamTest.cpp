// What a ram by the player does to a racing opponent: the speed phases lose speed, the control
// input freezes, the effect player plays the hit effect.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "engine/particles/ParticleSystem.h"
#include "game/car/player/PlayerCarCollideOtherCarHandle.h"
#include "game/car/racing/RacingNpcCarControlInput.h"
#include "game/car/racing/RacingNpcCarForwardSpeedUpdater.h"
#include "game/car/racing/RacingNpcCarFxPlayer.h"
#include "game/car/racing/RacingNpcCarPathFinder.h"
#include "tests/game/car/racing/RacingNpcCarFixture.h"

namespace game::testing {
namespace {

// Lane choices held for good, so the target only moves when a test says so.
constexpr const char* kNoWeave = R"({"pathFindParameter": {"minSwitchLaneInterval": 100,
    "maxSwitchLaneInterval": 100}})";

class RacingNpcCarRamTest : public RacingNpcCarFixture {
protected:
    // A cruising opponent in lane 2 that steers by its path finder.
    RacingNpcCarEntity* AddSteeringOpponent() {
        AddRoad();
        AddPlayer();
        RacingNpcCarEntity* car = AddOpponent({kRacingLaneX[2], 0.0f, 20.0f}, kNoWeave);
        car->AddComponent(new RacingNpcCarPathFinder());
        car->AddComponent(new RacingNpcCarNormalForwardSpeedUpdater(50.0f));
        car->AddComponent(new RacingNpcCarControlInput());
        return car;
    }
};

TEST_F(RacingNpcCarRamTest, ARamHalvesTheSpeedWhichClimbsBackAndFreezesTheSteeringForASecond) {
    RacingNpcCarEntity* car = AddSteeringOpponent();
    CarControlInput* input = Input(car);
    Frame();
    ASSERT_FALSE(input->IsPauseControl());

    Ram(car);
    EXPECT_FLOAT_EQ(Speed(car), 25.0f);
    EXPECT_TRUE(input->IsPauseControl());
    // The push effect shoves the car aside through the input's target; the path finder's lane
    // must not take it back while the steering is frozen.
    input->SetControlPositionX(5.0f);
    Frames(32);
    EXPECT_FLOAT_EQ(Speed(car), 50.0f) << "back up at 50 per second squared";
    Frames(31);
    EXPECT_TRUE(input->IsPauseControl());
    EXPECT_EQ(input->ControlPositionX(), 5.0f);
    EXPECT_FLOAT_EQ(Speed(car), 50.0f);
    Frame();
    EXPECT_FALSE(input->IsPauseControl()) << "a second of 64 frames";
    EXPECT_FLOAT_EQ(input->ControlPositionX(), kRacingLaneX[2])
        << "the lane of the path finder again";
}

TEST_F(RacingNpcCarRamTest, TheFreezeLastsTheSettingsDuration) {
    struct Case {
        float duration;
        int framesPaused;
    };
    for (const Case& c : {Case{0.5f, 31}, Case{2.0f, 127}, Case{0.0f, 0}}) {
        SCOPED_TRACE(c.duration);
        RacingNpcCarEntity* car =
            AddOpponent({kRacingLaneX[1], 0.0f, 0.0f},
                        R"({"collideStopControlDuration": )" + std::to_string(c.duration) + "}");
        car->AddComponent(new RacingNpcCarControlInput());
        Ram(car);
        EXPECT_EQ(Input(car)->IsPauseControl(), c.duration > 0.0f);
        Frames(c.framesPaused);
        EXPECT_EQ(Input(car)->IsPauseControl(), c.duration > 0.0f);
        Frame();
        EXPECT_FALSE(Input(car)->IsPauseControl());
    }
}

struct PhaseCase {
    const char* name;
    std::function<RacingNpcCarForwardSpeedUpdater*()> make;
    int framesBefore;
    float speedBefore;
};

void PrintTo(const PhaseCase& c, std::ostream* os) {
    *os << c.name;
}

class RacingNpcCarRamPhaseTest : public RacingNpcCarFixture,
                                 public ::testing::WithParamInterface<PhaseCase> {};

TEST_P(RacingNpcCarRamPhaseTest, EveryPhaseLosesTheSettingsShareOfItsSpeed) {
    const PhaseCase& c = GetParam();
    AddPlayer();
    RacingNpcCarEntity* car = AddOpponent({0.0f, 0.0f, 20.0f}, R"({"speedParameter": {
        "forwardAccelerateSpeed": 50, "forwardDecelerationWhenPlayerReachFinishLine": 0},
        "collideForwardSpeedDecreasePercent": 0.25})");
    car->AddComponent(c.make());
    Frames(c.framesBefore);
    ASSERT_FLOAT_EQ(Speed(car), c.speedBefore);
    Ram(car);
    EXPECT_FLOAT_EQ(Speed(car), c.speedBefore * 0.25f);
    Ram(car);
    EXPECT_FLOAT_EQ(Speed(car), c.speedBefore * 0.25f * 0.25f) << "each ram again";
}

INSTANTIATE_TEST_SUITE_P(
    Phases, RacingNpcCarRamPhaseTest,
    ::testing::Values(
        PhaseCase{"Start", [] { return new RacingNpcCarStartForwardSpeedUpdater(); }, 64, 50.0f},
        PhaseCase{"Normal", [] { return new RacingNpcCarNormalForwardSpeedUpdater(40.0f); }, 0,
                  40.0f},
        // No deceleration in this setting, so the stop phase keeps what it was handed.
        PhaseCase{"Stop", [] { return new RacingNpcCarStopForwardSpeedUpdater(40.0f); }, 8, 40.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RacingNpcCarRamTest, ThePlayersCollisionHandlerRamsTheOpponentOnce) {
    AddRoad();
    PlayerCarEntity* player = AddPlayer();
    player->AddComponent(new PlayerCarCollideOtherCarHandle());
    // Half a unit into the player's right side, holding its speed whatever the update order.
    RacingNpcCarEntity* car = AddOpponent(
        {1.5f, 0.0f, 0.0f}, R"({"speedParameter": {"forwardAccelerateSpeed": 0}})", "", true);
    car->AddComponent(new RacingNpcCarNormalForwardSpeedUpdater(50.0f));
    car->AddComponent(new RacingNpcCarControlInput());
    car->AddComponent(new RacingNpcCarFxPlayer());
    Frame();
    EXPECT_FLOAT_EQ(Speed(car), 25.0f);
    EXPECT_TRUE(Input(car)->IsPauseControl());
    EXPECT_TRUE(car->CollideFx()->IsPlaying());
}

}  // namespace
}  // namespace game::testing
