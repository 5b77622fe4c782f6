/*
 * Checks two rules about the player car's forward speed updaters: a car holds one at a time, and a
 * frame in which no time passes leaves the car as it was. The second rule runs once per row of a
 * table of driving states. Each row's setUp attaches its components, eight normal frames get the
 * state going, and a snapshot of speeds, positions and timers is then compared across three frames
 * of zero length. A component that counts frames instead of elapsed time would fail here.
 */
#include "game/car/player/PlayerCarForwardSpeedUpdater.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/car/player/PlayerCarAccelerationEffect.h"
#include "game/car/player/PlayerCarAfterFinishLineSpeedUpdater.h"
#include "game/car/player/PlayerCarChasePositionEvaluate.h"
#include "game/car/player/PlayerCarForwardMovement.h"
#include "game/car/player/PlayerCarInRaceForwardSpeedUpdater.h"
#include "game/car/player/PlayerCarStartBoostForwardSpeedUpdater.h"
#include "game/car/player/PlayerCarUpgradeEffect.h"
#include "tests/game/car/player/PlayerCarSpeedFixture.h"

namespace game::testing {
namespace {

using PlayerCarForwardSpeedUpdaterTest = PlayerCarSpeedFixture;

TEST_F(PlayerCarForwardSpeedUpdaterTest, EveryUpdaterSharesOneIdSoACarHoldsOneOfThem) {
    PlayerCarEntity* car = AddCar();
    auto* ramp = new PlayerCarStartBoostForwardSpeedUpdater();
    EXPECT_EQ(ramp->ID(), PlayerCarForwardSpeedUpdater::UniqueId());
    EXPECT_EQ(ramp->Priority(), EntityComponentPriority::SpeedUpdater);
    EXPECT_EQ(ramp->RealForwardSpeed(), 0.0f);
    EXPECT_EQ(ramp->VirtualForwardSpeed(), 0.0f);
    car->AddComponent(ramp);
    // The in-race updater is a different class but shares the id, so adding it is refused with an
    // exception and the ramp stays attached. To change updaters, the old one has to be removed
    // first.
    EXPECT_THROW(car->AddComponent(new PlayerCarInRaceForwardSpeedUpdater()),
                 std::invalid_argument);
    EXPECT_EQ(Updater(car), ramp);
}

struct PausedCase {
    const char* name;
    // Puts the car into the state under test; frames of normal time may follow.
    std::function<void(PlayerCarEntity* car)> setUp;
};

// Snapshot reads only the components the car has, so its length differs between states. Comparing
// whole vectors therefore also catches a component that appears or disappears during the pause.
class PlayerCarPausedFrameTest : public PlayerCarSpeedFixture,
                                 public ::testing::WithParamInterface<PausedCase> {
protected:
    // What a paused frame could change: speeds, positions, the chase point and the timers.
    static std::vector<float> Snapshot(const PlayerCarEntity* car) {
        std::vector<float> values;
        if (const PlayerCarForwardSpeedUpdater* updater = Updater(car)) {
            values.push_back(updater->RealForwardSpeed());
            values.push_back(updater->VirtualForwardSpeed());
        }
        const engine::Vector3 position = car->CachedTransform()->Position();
        values.insert(values.end(), {position.x, position.y, position.z});
        if (const auto* chase = Get<PlayerCarChasePositionEvaluate>(car)) {
            values.insert(values.end(), {chase->EvaluatePositionZ(), chase->ChasePointSpeed(),
                                         chase->SpeedUpMaxDistanceAwayFromCar()});
        }
        if (const auto* boost = Get<PlayerCarAccelerationEffect>(car)) {
            values.push_back(boost->RemainedSeconds());
        }
        if (const auto* hop = Get<PlayerCarUpgradeEffect>(car)) {
            values.push_back(hop->NitrogenTimer());
        }
        return values;
    }
};

TEST_P(PlayerCarPausedFrameTest, AFrameWithoutTimeChangesNothing) {
    // The curve and the boost levels are set for all the states, before setUp runs, so a state can
    // start a hop or a boost straight away.
    SetHopCurve(R"({"keys": [[0, 0, 0, 0], [0.5, 2, 0, 0], [1, 0, 0, 0]]})");
    PlayerCarEntity* car = AddCar();
    SetBoostLevels(10, 2, 5);
    car->AddComponent(new PlayerCarForwardMovement());
    GetParam().setUp(car);
    // Eight frames are 0.125 s, enough to leave the starting values while the state is still under
    // way.
    Frames(8);
    const std::vector<float> before = Snapshot(car);
    const PlayerCarForwardSpeedUpdater* updater = Updater(car);

    Frames(3, 0.0f);

    // The floats are compared exactly, since a step of zero time must not cause even a rounding
    // change. The pointer check below adds that the updater was not swapped for another with equal
    // speeds.
    EXPECT_EQ(Snapshot(car), before);
    EXPECT_EQ(Updater(car), updater);
}

// Only the real speed is set, and before attaching. The chase point is added while the car is
// still at its starting position.
void AddInRace(PlayerCarEntity* car, float speed) {
    auto* updater = new PlayerCarInRaceForwardSpeedUpdater();
    updater->SetRealForwardSpeed(speed);
    car->AddComponent(updater);
    car->AddComponent(new PlayerCarChasePositionEvaluate());
}

INSTANTIATE_TEST_SUITE_P(
    States, PlayerCarPausedFrameTest,
    ::testing::Values(
        PausedCase{"StartRamp",
                   [](PlayerCarEntity* car) {
                       car->AddComponent(new PlayerCarStartBoostForwardSpeedUpdater());
                   }},
        PausedCase{"BehindTheChasePoint",
                   [](PlayerCarEntity* car) {
                       AddInRace(car, 4.0f);
                       // The car moves back after the chase point is attached, which leaves it 3
                       // units behind where it stood then.
                       car->CachedTransform()->SetPosition(engine::Vector3(0.0f, 0.0f, -3.0f));
                   }},
        PausedCase{"Boosting",
                   [](PlayerCarEntity* car) {
                       AddInRace(car, 10.0f);
                       PlayerCarAccelerationEffect::TryAddEffect(car);
                   }},
        PausedCase{"Braking",
                   [](PlayerCarEntity* car) {
                       auto* brake = new PlayerCarAfterFinishLineSpeedUpdater();
                       // The brake starts from the speed it is given, so it needs one above zero
                       // to have something to slow down.
                       brake->SetRealForwardSpeed(12.0f);
                       car->AddComponent(brake);
                   }},
        PausedCase{"Hopping",
                   [](PlayerCarEntity* car) { PlayerCarUpgradeEffect::TryAddEffect(car); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game::testing
