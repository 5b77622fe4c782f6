/*
 * Checks how an enemy car picks its target lane from the obstacles ahead, both when its own lane
 * is blocked and when it draws a random lane. A typical case places a car, lays boxes across some
 * lanes, attaches the finder, steps the car and reads the choice back from the car's lane state.
 * The boxes go down before the step because the dodge is chosen during it. A dodge may jump over a
 * blocked neighbour to a free lane beyond, while a random draw stays within the range that the
 * nearest blocked lanes leave open.
 */
#include "game/car/enemy/EnemyCarPathFinder.h"

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "game/kernel/GameLogicException.h"
#include "tests/game/car/enemy/EnemyCarPathFindFixture.h"

namespace game::testing {
namespace {

// The base alone: static obstacles only, with the weave open to the test.
class BasePathFinder : public EnemyCarPathFinder {
public:
    using EnemyCarPathFinder::SwitchToRandomLane;
};

class EnemyCarPathFinderTest : public EnemyCarPathFindFixture {
protected:
    // Hands back a raw pointer so a test can call the finder directly; the test never deletes it.
    BasePathFinder* AddFinder(EnemyCarEntity* car) {
        auto* finder = new BasePathFinder();
        car->AddComponent(finder);
        return finder;
    }
};

// An expectedLane equal to carLane means that the car must not dodge.
struct StaticCase {
    const char* name;
    int carLane;
    std::vector<LaneBox> boxes;
    int expectedLane;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// StaticCase. Without it a failing case would be printed as raw bytes instead of its name.
void PrintTo(const StaticCase& c, std::ostream* os) {
    *os << c.name;
}

// The fixture does not derive from TestWithParam, so the parameter interface has to be mixed in
// here for GetParam to work.
class EnemyCarStaticObstacleTest : public EnemyCarPathFinderTest,
                                   public ::testing::WithParamInterface<StaticCase> {};

TEST_P(EnemyCarStaticObstacleTest, ABlockedLaneIsLeftForTheNearestLaneWithMoreRoom) {
    const StaticCase& c = GetParam();
    EnemyCarEntity* car = AddEnemy(kLaneX[static_cast<std::size_t>(c.carLane)]);
    AddLaneBoxes(c.boxes);
    AddFinder(car);
    Step(car);
    EXPECT_EQ(LaneState(car)->TargetLaneIndex(), c.expectedLane);
    // The target position is compared only after a switch; a car that stays is judged by its lane
    // index alone.
    if (c.expectedLane != c.carLane) {
        EXPECT_FLOAT_EQ(LaneState(car)->TargetPositionX(),
                        kLaneX[static_cast<std::size_t>(c.expectedLane)]);
    }
}

// The layouts fix the order of choice: the nearest lane with more room wins, and a tie goes to the
// lower index. From lane 0 with lanes 0 and 1 blocked the result is 2, so a blocked neighbour is
// passed over rather than ending the search. The case names become part of the test names, so they
// must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Layouts, EnemyCarStaticObstacleTest,
    ::testing::Values(
        StaticCase{"BothNeighboursFreeTieGoesToTheLowerLane", 2, {{2}}, 1},
        StaticCase{"LeftNeighbourBlockedToo", 2, {{2}, {1}}, 3},
        StaticCase{"ALaneWithAFartherObstacleIsEnough", 2, {{2}, {3}, {1, kFarZ}}, 1},
        // Neighbours with less room than the current lane do not count; of the two outer lanes
        // the lower wins.
        StaticCase{"NeighboursWithLessRoomAreSkipped", 2, {{2}, {1, kNearerZ}, {3, kNearerZ}}, 0},
        // Just as much room is not more.
        StaticCase{"EqualRoomIsNotMore", 2, {{2}, {1}, {3}}, 0},
        StaticCase{"FromTheFirstLane", 0, {{0}, {1}}, 2},
        StaticCase{"FromTheLastLane", 4, {{4}}, 3},
        StaticCase{"AnObstacleBeyondTheDistanceIsIgnored", 2, {{2, kFarZ}}, 2},
        StaticCase{"ObstaclesOnOtherLayersAreIgnored",
                   2,
                   {{2, kNearZ, GameLayer::NpcCar}, {2, kNearerZ, GameLayer::EnemyCar}},
                   2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnemyCarPathFinderTest, ObstaclesAcrossEveryLaneAreAContentError) {
    EnemyCarEntity* car = AddEnemy(kLaneX[1]);
    AddLaneBoxes({{0}, {1}, {2}, {3}, {4}});
    AddFinder(car);
    try {
        Step(car);
        // FAIL returns from the test body, so a step that throws nothing ends the test here. An
        // exception of another type is not caught below and fails the test as well.
        FAIL() << "no error";
    } catch (const GameLogicException& error) {
        // The text is compared byte for byte, so rewording the message in the finder means
        // changing it here too.
        EXPECT_STREQ(error.what(), "无法找到一个没有障碍的车道,是否静态障碍摆的太满");
    }
    // The error must leave the lane choice untouched: the car still aims for lane 1, where it was
    // placed.
    EXPECT_EQ(LaneState(car)->TargetLaneIndex(), 1);
}

TEST_F(EnemyCarPathFinderTest, ACarBoxedInSidewaysWaitsInsteadOfReportingBrokenContent) {
    // A ram can knock an enemy into obstacles: with them hard against both its sides, within its
    // own lane, the lane scan reaches no lane at all, which says nothing of the content.
    EnemyCarEntity* car = AddEnemy(kLaneX[2]);
    AddBox("Left", GameLayer::StaticRoadObstacle, {-1.5f, 0.7f, 0.0f}, {0.9f, 1.4f, 6.0f});
    AddBox("Right", GameLayer::StaticRoadObstacle, {1.5f, 0.7f, 0.0f}, {0.9f, 1.4f, 6.0f});
    // Blocks the car's own lane as well. Without this box there would be no reason to dodge, and
    // staying in lane 2 would prove nothing.
    AddLaneBoxes({{2}});
    AddFinder(car);
    EXPECT_NO_THROW(Step(car));
    EXPECT_EQ(LaneState(car)->TargetLaneIndex(), 2);
}

TEST_F(EnemyCarPathFinderTest, ACarWedgedBetweenItsNeighbourLanesObstaclesWaitsToo) {
    // Shoved up against a roadblock in its own lane with the neighbour lanes closed beside it:
    // its own lane is in reach, no other is, and still the content leaves lanes open.
    EnemyCarEntity* car = AddEnemy(kLaneX[2]);
    AddBox("Left", GameLayer::StaticRoadObstacle, {kLaneX[1], 0.7f, 0.0f}, {3.4f, 1.4f, 6.0f});
    AddBox("Right", GameLayer::StaticRoadObstacle, {kLaneX[3], 0.7f, 0.0f}, {3.4f, 1.4f, 6.0f});
    AddLaneBoxes({{2}});
    AddFinder(car);
    // Lanes 0 and 4 hold no box, so the content is sound even though the car cannot get to them;
    // only a road blocked across all five lanes may raise the error.
    EXPECT_NO_THROW(Step(car));
    EXPECT_EQ(LaneState(car)->TargetLaneIndex(), 2);
}

TEST_F(EnemyCarPathFinderTest, ACarOnItsWayToALaneDoesNotDodgeButOneInItsLaneDodgesAtOnce) {
    EnemyCarEntity* car = AddEnemy(kLaneX[2]);
    AddLaneBoxes({{2}});
    BasePathFinder* finder = AddFinder(car);
    finder->SwitchLane(4);
    // The obstacle in lane 2 is still ahead during these steps, yet the target must remain 4.
    Steps(car, 3);
    EXPECT_EQ(LaneState(car)->TargetLaneIndex(), 4);

    // Back on the lane it stands in: the minimum time between choices does not hold off a
    // dodge.
    finder->SwitchLane(2);
    // Shows that the minimum interval is really running, so the dodge below happens in spite of
    // it. The dodge goes to lane 1 because lanes 1 and 3 are equally near and equally free.
    ASSERT_FALSE(finder->CanSwitchLane());
    Step(car);
    EXPECT_EQ(LaneState(car)->TargetLaneIndex(), 1);
}

TEST_F(EnemyCarPathFinderTest, WithoutTheLaneStateThereIsNothingToChoose) {
    EnemyCarEntity* car = AddEnemy(kLaneX[2], 0.0f, kPathFind, false);
    // The same five boxes raise the content error for a car that has a lane state; here the step
    // must stay silent.
    AddLaneBoxes({{0}, {1}, {2}, {3}, {4}});
    BasePathFinder* finder = AddFinder(car);
    EXPECT_EQ(finder->CurrentLaneIndex(), -1);
    EXPECT_EQ(finder->TargetLaneIndex(), -1);
    EXPECT_FALSE(finder->CanSwitchLane());
    EXPECT_FALSE(finder->NeedForceSwitchLane());
    EXPECT_NO_THROW(finder->SwitchLane(3));
    EXPECT_NO_THROW(Step(car));
}

TEST_F(EnemyCarPathFinderTest, TheLaneStateIsReadThroughThePathFinder) {
    EnemyCarEntity* car = AddEnemy(kLaneX[3]);
    BasePathFinder* finder = AddFinder(car);
    EXPECT_EQ(finder->CurrentLaneIndex(), 3);
    EXPECT_TRUE(finder->CanSwitchLane());
    // Before the first switch both answers are true. SwitchLane restarts both timers, which is why
    // the two checks at the end expect false.
    EXPECT_TRUE(finder->NeedForceSwitchLane());
    finder->SwitchLane(0);
    EXPECT_EQ(finder->TargetLaneIndex(), 0);
    EXPECT_EQ(LaneState(car)->TargetLaneIndex(), 0);
    EXPECT_FALSE(finder->CanSwitchLane());
    EXPECT_FALSE(finder->NeedForceSwitchLane());
}

TEST_F(EnemyCarPathFinderTest, WithoutALaneContentDetectorTheRoadLooksClear) {
    EnemyCarEntity* car = AddEnemy(kLaneX[2]);
    AddLaneBoxes({{2}});
    // Another car fills the shared distances with its blocked road first.
    EnemyCarEntity* other = AddEnemy(kLaneX[2], 30.0f);
    AddLaneBoxes({{0, 34.0f}, {1, 34.0f}, {2, 34.0f}, {3, 34.0f}});
    AddFinder(other);
    Step(other);
    // Guards the premise: the other car has to have found lanes 0 to 3 blocked, or no blocked
    // distances would be left behind for the check below to catch.
    ASSERT_EQ(LaneState(other)->TargetLaneIndex(), 4);

    // Removed before the finder is attached, so this car never measures the road itself. Staying
    // in lane 2 despite the box there shows that it does not pick up the other car's results.
    car->RemoveComponent(CarLaneContentDetector::UniqueId());
    AddFinder(car);
    Step(car);
    EXPECT_EQ(LaneState(car)->TargetLaneIndex(), 2);
}

struct WeaveCase {
    const char* name;
    int carLane;
    std::vector<LaneBox> boxes;
    std::set<int> lanes;
};

void PrintTo(const WeaveCase& c, std::ostream* os) {
    *os << c.name;
}

class EnemyCarWeaveTest : public EnemyCarPathFinderTest,
                          public ::testing::WithParamInterface<WeaveCase> {};

// The sets are compared for equality, which tests both directions: no lane outside the range may
// turn up, and each lane inside it must turn up at least once in the 60 draws.
TEST_P(EnemyCarWeaveTest, DrawsEveryLaneReachableWithoutCrossingABlockedOne) {
    const WeaveCase& c = GetParam();
    EnemyCarEntity* car = AddEnemy(kLaneX[static_cast<std::size_t>(c.carLane)]);
    AddLaneBoxes(c.boxes);
    BasePathFinder* finder = AddFinder(car);
    Step(car);
    ASSERT_EQ(LaneState(car)->TargetLaneIndex(), c.carLane) << "no dodge in these layouts";
    std::set<int> drawn;
    for (std::uint32_t seed = 1; seed <= 60; ++seed) {
        // Fixed seeds make the draws repeatable, so a failure shows up again on the next run.
        engine::Random::InitState(seed);
        // Puts the target back on the car's own lane. A draw that keeps the current lane changes
        // nothing, so without this line the previous seed's lane would be counted again.
        finder->SwitchLane(c.carLane);
        finder->SwitchToRandomLane();
        drawn.insert(LaneState(car)->TargetLaneIndex());
    }
    EXPECT_EQ(drawn, c.lanes);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, EnemyCarWeaveTest,
    ::testing::Values(WeaveCase{"OpenRoad", 2, {}, {0, 1, 2, 3, 4}},
                      WeaveCase{"BlockedOuterLanes", 2, {{0}, {4}}, {1, 2, 3}},
                      // Lane 0 lies beyond the blocked lane 1 and is never drawn.
                      WeaveCase{"ABlockedLaneEndsTheRange", 3, {{1}}, {2, 3, 4}},
                      WeaveCase{"FartherObstaclesDoNotBlock", 0, {{1, kFarZ}}, {0, 1, 2, 3, 4}},
                      WeaveCase{"HemmedInStays", 0, {{1}}, {0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnemyCarPathFinderTest, DrawingTheCurrentLaneChangesNothing) {
    EnemyCarEntity* car = AddEnemy(kLaneX[0]);
    // The box in lane 2 ends the range, which leaves only lanes 0 and 1 to draw; that is why the
    // other branch below expects exactly 1.
    AddLaneBoxes({{2}});
    BasePathFinder* finder = AddFinder(car);
    Step(car);
    int stayed = 0;
    for (std::uint32_t seed = 1; seed <= 30; ++seed) {
        engine::Random::InitState(seed);
        finder->SwitchLane(0);
        // Lets the minimum interval started by SwitchLane run out, so the draw below starts from a
        // car that is free to switch.
        Steps(car, 64);
        ASSERT_TRUE(finder->CanSwitchLane());
        // Both timers are read just before the draw and compared exactly afterwards, because no
        // step runs in between that could change them.
        const float forbidden = LaneState(car)->ForbiddenSwitchLaneTimer();
        const float weave = LaneState(car)->NeedForceSwitchLaneTimer();
        finder->SwitchToRandomLane();
        if (LaneState(car)->TargetLaneIndex() == 0) {
            ++stayed;
            EXPECT_EQ(LaneState(car)->ForbiddenSwitchLaneTimer(), forbidden) << "seed " << seed;
            EXPECT_EQ(LaneState(car)->NeedForceSwitchLaneTimer(), weave) << "seed " << seed;
        } else {
            EXPECT_EQ(LaneState(car)->TargetLaneIndex(), 1) << "seed " << seed;
        }
    }
    // Both outcomes must occur among the 30 seeds, otherwise one of the branches above would never
    // have been tested.
    EXPECT_GT(stayed, 0);
    EXPECT_LT(stayed, 30);
}

}  // namespace
}  // namespace game::testing
