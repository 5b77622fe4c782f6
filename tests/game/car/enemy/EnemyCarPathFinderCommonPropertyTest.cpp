/*
 * Checks the lane state an enemy car keeps for its path finding: the lane it has chosen, the x it
 * aims at, and two timers started by each new choice. One timer forbids another choice for a
 * while, the other says when a weave is due. The lane the car is in follows from its position, so
 * a car counts as switching while that lane differs from the chosen one. Nothing here drives the
 * car: the tests move it by hand and step it 1/64 s at a time.
 */
#include "game/car/enemy/EnemyCarPathFinderCommonProperty.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

#include "engine/core/Random.h"
#include "game/kernel/GameLogicException.h"
#include "tests/game/car/enemy/EnemyCarPathFindFixture.h"

namespace game::testing {
namespace {

using EnemyCarPathFinderCommonPropertyTest = EnemyCarPathFindFixture;

// At 5.0 the car is 1.2 from the centre of lane 3 and 2.6 from lane 4. It aims at its own x, not
// at 3.8, so it is not pulled sideways before a lane is chosen. Both timers start run out, so the
// first choice is allowed and due at once.
TEST_F(EnemyCarPathFinderCommonPropertyTest, StartsInTheCarsLaneAimingWhereTheCarStands) {
    // Off the centre of lane 3 (3.8), nearer to it than to lane 4 (7.6).
    EnemyCarEntity* car = AddEnemy(5.0f);
    const EnemyCarPathFinderCommonProperty* lane = LaneState(car);
    ASSERT_NE(lane, nullptr);
    EXPECT_FLOAT_EQ(lane->TargetPositionX(), 5.0f);
    EXPECT_EQ(lane->TargetLaneIndex(), 3);
    EXPECT_EQ(lane->CurrentLaneIndex(), 3);
    EXPECT_FALSE(lane->IsSwitchingLane());
    EXPECT_TRUE(lane->CanSwitchLane());
    EXPECT_TRUE(lane->NeedForceSwitchLane());
}

TEST_F(EnemyCarPathFinderCommonPropertyTest, ChoosingALaneAimsAtItsCentreAndStartsBothTimers) {
    EnemyCarEntity* car = AddEnemy(kLaneX[2]);
    EnemyCarPathFinderCommonProperty* lane = LaneState(car);
    std::set<float> weaveTimers;
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        engine::Random::InitState(seed);
        // SwitchLane does not ask CanSwitchLane itself: it takes effect here although the last
        // choice is still fresh, so callers must ask first. Lanes 0 and 4 alternate because
        // choosing the same lane twice would not restart the timers.
        lane->SwitchLane(seed % 2 == 0 ? 4 : 0);
        EXPECT_EQ(lane->TargetLaneIndex(), seed % 2 == 0 ? 4 : 0);
        EXPECT_FLOAT_EQ(lane->TargetPositionX(), seed % 2 == 0 ? 7.6f : -7.6f);
        EXPECT_FLOAT_EQ(lane->ForbiddenSwitchLaneTimer(), 1.0f);
        EXPECT_GE(lane->NeedForceSwitchLaneTimer(), 1.0f);
        EXPECT_LE(lane->NeedForceSwitchLaneTimer(), 3.0f);
        weaveTimers.insert(lane->NeedForceSwitchLaneTimer());
        EXPECT_TRUE(lane->IsSwitchingLane());
        EXPECT_FALSE(lane->CanSwitchLane());
        EXPECT_FALSE(lane->NeedForceSwitchLane());
    }
    EXPECT_GT(weaveTimers.size(), 10u) << "the weave time is drawn anew each time";
}

TEST_F(EnemyCarPathFinderCommonPropertyTest, ChoosingTheChosenLaneAgainChangesNothing) {
    EnemyCarEntity* car = AddEnemy(kLaneX[2]);
    EnemyCarPathFinderCommonProperty* lane = LaneState(car);
    lane->SwitchLane(3);
    // A quarter of a second brings the first timer down to 0.75, so a restart by the repeated
    // choice would show.
    Steps(car, 16);
    const float forbidden = lane->ForbiddenSwitchLaneTimer();
    const float weave = lane->NeedForceSwitchLaneTimer();
    lane->SwitchLane(3);
    EXPECT_FLOAT_EQ(lane->ForbiddenSwitchLaneTimer(), forbidden);
    EXPECT_FLOAT_EQ(lane->NeedForceSwitchLaneTimer(), weave);
    EXPECT_FLOAT_EQ(lane->TargetPositionX(), 3.8f);
    // The car was not moved: choosing the lane it is in starts the timers afresh.
    lane->SwitchLane(2);
    // A repeat is judged against the chosen lane, not the one the car is in. Lane 3 was chosen, so
    // lane 2 is a new choice, yet the car is already there and is not switching.
    EXPECT_FLOAT_EQ(lane->ForbiddenSwitchLaneTimer(), 1.0f);
    EXPECT_FALSE(lane->IsSwitchingLane());
}

TEST_F(EnemyCarPathFinderCommonPropertyTest, NoNewLaneBeforeTheMinimumTimeNorBeforeTheCarIsThere) {
    EnemyCarEntity* car = AddEnemy(kLaneX[2]);
    EnemyCarPathFinderCommonProperty* lane = LaneState(car);
    lane->SwitchLane(3);

    // Half a second on the way.
    Steps(car, 32);
    EXPECT_FLOAT_EQ(lane->ForbiddenSwitchLaneTimer(), 0.5f);
    EXPECT_EQ(lane->CurrentLaneIndex(), 2);
    EXPECT_FALSE(lane->CanSwitchLane());

    // In the chosen lane, but the choice is still younger than 1 s.
    MoveToX(car, 3.0f);
    // 63 of the 64 frames that make the second have now passed; the single step below completes
    // it.
    Steps(car, 31);
    EXPECT_EQ(lane->CurrentLaneIndex(), 3);
    EXPECT_FALSE(lane->IsSwitchingLane());
    EXPECT_FALSE(lane->CanSwitchLane());
    Step(car);
    EXPECT_TRUE(lane->CanSwitchLane()) << "1 s after the choice, in the lane";

    // The time has run out but the car has drifted back out of the chosen lane.
    MoveToX(car, 1.0f);
    Step(car);
    EXPECT_EQ(lane->CurrentLaneIndex(), 2);
    EXPECT_TRUE(lane->IsSwitchingLane());
    // A timer that has run out is not enough: the car must also be in its chosen lane.
    EXPECT_FALSE(lane->CanSwitchLane());
}

TEST_F(EnemyCarPathFinderCommonPropertyTest, TheWeaveFallsDueWhenItsDrawnTimeHasPassed) {
    EnemyCarEntity* car = AddEnemy(kLaneX[2]);
    EnemyCarPathFinderCommonProperty* lane = LaneState(car);
    lane->SwitchLane(1);
    const float weave = lane->NeedForceSwitchLaneTimer();
    float passed = 0.0f;
    // Stops just before the step that would reach the drawn time, so the weave must not be due
    // anywhere in the loop and must be due after the one step that follows.
    while (passed + kFrame < weave) {
        Step(car);
        passed += kFrame;
        ASSERT_FALSE(lane->NeedForceSwitchLane()) << passed << " s of " << weave;
    }
    Step(car);
    EXPECT_TRUE(lane->NeedForceSwitchLane());
}

TEST_F(EnemyCarPathFinderCommonPropertyTest, ALaneTheRoadLacksIsRefused) {
    EnemyCarEntity* car = AddEnemy(kLaneX[2]);
    EnemyCarPathFinderCommonProperty* lane = LaneState(car);
    // The indices just outside the road's five lanes, 0 to 4.
    for (const int bad : {-1, 5}) {
        EXPECT_THROW(lane->SwitchLane(bad), std::invalid_argument) << bad;
    }
    // The refusal comes before anything is changed: the target is still the starting lane and no
    // timer has started.
    EXPECT_EQ(lane->TargetLaneIndex(), 2);
    EXPECT_FLOAT_EQ(lane->ForbiddenSwitchLaneTimer(), 0.0f);
}

class EnemyCarLaneStateWithoutRoadTest : public EnemyCarPathFindFixture {
protected:
    void SetUp() override {
        // The base SetUp reads this flag when it decides whether to build the road, so it has to
        // come first.
        withRoad = false;
        EnemyCarPathFindFixture::SetUp();
    }
};

TEST_F(EnemyCarLaneStateWithoutRoadTest, NeedsTheRoad) {
    // The last argument leaves the lane state out, so that the exception comes from the
    // AddComponent under test and not from building the car.
    EnemyCarEntity* car = AddEnemy(0.0f, 0.0f, kPathFind, false);
    EXPECT_THROW(car->AddComponent(new EnemyCarPathFinderCommonProperty()), GameLogicException);
}

}  // namespace
}  // namespace game::testing
