/*
 * Checks which X an opponent's control input offers as steering target. On attaching it takes the
 * car's own X, then follows the lane its path finder chose, and without a path finder it keeps the
 * last value. On a traffic car it attaches too, but holds its starting X and does not pause on a
 * ram.
 */
#include "game/car/racing/RacingNpcCarControlInput.h"

#include <gtest/gtest.h>

#include "game/car/racing/RacingNpcCarPathFinder.h"
#include "tests/game/car/racing/RacingNpcCarFixture.h"

namespace game::testing {
namespace {

using RacingNpcCarControlInputTest = RacingNpcCarFixture;

TEST_F(RacingNpcCarControlInputTest, ItAimsWhereTheCarStandsThenWhereThePathFinderChose) {
    AddRoad();
    RacingNpcCarEntity* car = AddOpponent({1.0f, 0.0f, 0.0f});
    auto* finder = new RacingNpcCarPathFinder();
    car->AddComponent(finder);
    auto* input = new RacingNpcCarControlInput();
    car->AddComponent(input);
    EXPECT_EQ(input->RacingNpcCarEntity(), car);
    EXPECT_EQ(input->ControlPositionX(), 1.0f) << "not the road centre before its first frame";
    EXPECT_EQ(Input(car), input) << "under the id every car's input shares";

    // Lane 4 is centred at 7.6, so one frame carries the target from 1.0 to 7.6.
    finder->SwitchLane(4);
    Frame();
    EXPECT_FLOAT_EQ(input->ControlPositionX(), kRacingLaneX[4]);

    // Without the path finder the target stays.
    car->RemoveComponent(RacingNpcCarPathFinder::UniqueId());
    // No lane centre lies at -2.0, so a frame that still wrote a lane's X would show.
    input->SetControlPositionX(-2.0f);
    Frames(3);
    EXPECT_EQ(input->ControlPositionX(), -2.0f);
}

TEST_F(RacingNpcCarControlInputTest, OnAnotherKindOfCarItNeitherFollowsNorFreezes) {
    AddPlayer();
    CarBaseEntity* traffic = AddOtherCar(kTraffic, {3.8f, 0.0f, 20.0f});
    traffic->InternalShow(nullptr);
    auto* input = new RacingNpcCarControlInput();
    traffic->AddComponent(input);
    EXPECT_EQ(input->RacingNpcCarEntity(), nullptr);
    EXPECT_EQ(input->ControlPositionX(), 3.8f);
    traffic->FireComponentInnerEvent(
        this, OnCollideByPlayerCarInnerEventArgs::Create(cars->PlayerCar(), {3.0f, 0.7f, 18.0f}));
    EXPECT_FALSE(input->IsPauseControl());
    traffic->InternalUpdate(kFrame, kFrame);
    EXPECT_EQ(input->ControlPositionX(), 3.8f);
}

}  // namespace
}  // namespace game::testing
