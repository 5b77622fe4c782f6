/*
 * Puts a racing opponent on a five-lane road, stands boxes ahead of it and checks which lane its
 * path finder aims for. A test places the car first and then adds the finder, which takes its
 * start lane, target X and weave timer from that moment. Each update then dodges a blocked lane or
 * carries out a due weave, and the tests read the result from the finder's lanes, target and
 * timer. The obstacle distances are static and shared by all finders, so the order in which cars
 * update matters where two of them scan.
 */
#include "game/car/racing/RacingNpcCarPathFinder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "game/car/CarLaneContentDetector.h"
#include "game/kernel/GameLogicException.h"
#include "tests/game/car/racing/RacingNpcCarFixture.h"

namespace game::testing {
namespace {

// A lane is blocked with a static obstacle within 8 ahead and the scans reach 20; weaves come
// due so far off that only a test's own timer runs them.
constexpr const char* kNoWeave = R"({"pathFindParameter": {"raycastLength": 20,
    "startAvoidCollideDistance": 8, "minSwitchLaneInterval": 100, "maxSwitchLaneInterval": 100}})";
// The same with a weave due in every frame: half a frame after each choice.
constexpr const char* kWeaveEachFrame = R"({"pathFindParameter": {"raycastLength": 20,
    "startAvoidCollideDistance": 8, "minSwitchLaneInterval": 0.0078125,
    "maxSwitchLaneInterval": 0.0078125}})";
// The same value as both interval limits in kWeaveEachFrame, 0.0078125. It is a power of two and
// so exact in a float, which lets the tests compare timers with EXPECT_EQ.
constexpr float kHalfFrame = 1.0f / 128.0f;

// Where a box stands for a given free distance ahead of a car at z = 0.
constexpr float kNearZ = 4.0f;    // 5 ahead: blocked
// One less room than kNearZ, so a neighbour with this box is worse than a car's own lane blocked
// at kNearZ.
constexpr float kNearerZ = 3.0f;  // 4 ahead: blocked, nearer still
// 13 lies between the blocking distance of 8 and the scan length of 20: the scan meets the box,
// yet the lane counts as open.
constexpr float kFarZ = 12.0f;    // 13 ahead: open

class RacingNpcCarPathFinderTest : public RacingNpcCarFixture {
protected:
    void SetUp() override {
        RacingNpcCarFixture::SetUp();
        AddRoad();
    }

    // An opponent at (x, 0, 0) with its lane content detector.
    RacingNpcCarEntity* AddScanningOpponent(float x, const std::string& setting = kNoWeave,
                                            float z = 0.0f) {
        // The path finder is left to the caller, so that a test can place boxes or take the
        // detector away before the first choice.
        RacingNpcCarEntity* car = AddOpponent({x, 0.0f, z}, setting);
        car->AddComponent(new CarLaneContentDetector());
        return car;
    }
    static RacingNpcCarPathFinder* AddFinder(RacingNpcCarEntity* car) {
        auto* finder = new RacingNpcCarPathFinder();
        car->AddComponent(finder);
        return finder;
    }
    // Takes lanes 0 to 4; the cast would turn a negative lane into a huge index.
    static float LaneX(int lane) { return kRacingLaneX[static_cast<std::size_t>(lane)]; }
};

TEST_F(RacingNpcCarPathFinderTest, ItStartsInTheLaneItStandsInAimingStraightOn) {
    RacingNpcCarEntity* car = AddScanningOpponent(4.5f, "{}");
    std::set<float> timers;
    for (std::uint32_t seed = 1; seed <= 5; ++seed) {
        engine::Random::InitState(seed);
        // The timer is drawn when a finder is added, so each seed needs a fresh one. The first
        // pass has none to remove yet.
        car->RemoveComponent(RacingNpcCarPathFinder::UniqueId());
        Frame();
        RacingNpcCarPathFinder* finder = AddFinder(car);
        EXPECT_EQ(finder->CurrentLaneIndex(), 3);
        EXPECT_EQ(finder->TargetLaneIndex(), 3);
        EXPECT_EQ(finder->TargetPositionX(), 4.5f) << "where it stands, not the lane centre";
        // The defaults: a weave between 2 and 5 s from now.
        EXPECT_GE(finder->RandomSwitchLaneTimer(), 2.0f);
        EXPECT_LE(finder->RandomSwitchLaneTimer(), 5.0f);
        EXPECT_FALSE(finder->NeedRandomSwitchLane());
        timers.insert(finder->RandomSwitchLaneTimer());
    }
    // The set merges equal values, so a fixed interval would leave one entry after five seeds.
    EXPECT_GT(timers.size(), 1u) << "drawn, not fixed";
}

struct ObstacleCase {
    const char* name;
    int carLane;
    std::vector<LaneObstacle> boxes;
    // Equal to carLane when the car is expected to stay.
    int expectedLane;
};

// gtest finds this by argument-dependent lookup and prints the case's name on a failure instead of
// its raw bytes.
void PrintTo(const ObstacleCase& c, std::ostream* os) {
    *os << c.name;
}

class RacingNpcCarObstacleTest : public RacingNpcCarPathFinderTest,
                                 public ::testing::WithParamInterface<ObstacleCase> {};

// Only lanes with strictly more room than the car's own count, and the nearest of them wins. In
// FromTheFirstLane lanes 0 and 1 both have 5 free, so lane 1 is no gain and lane 2 with a clear
// scan is taken. A dodge may thus pass over a blocked lane, which a weave may not.
TEST_P(RacingNpcCarObstacleTest, ABlockedLaneIsLeftForTheNearestLaneWithMoreRoom) {
    const ObstacleCase& c = GetParam();
    RacingNpcCarEntity* car = AddScanningOpponent(LaneX(c.carLane));
    AddLaneBoxes(c.boxes);
    RacingNpcCarPathFinder* finder = AddFinder(car);
    Frame();
    EXPECT_EQ(finder->TargetLaneIndex(), c.expectedLane);
    EXPECT_EQ(finder->CurrentLaneIndex(), c.carLane);
    // Without a choice the timer has already counted down by a frame, so the exact 100 holds only
    // after a switch. Both interval limits are 100, which leaves nothing random in it.
    if (c.expectedLane != c.carLane) {
        EXPECT_FLOAT_EQ(finder->TargetPositionX(), LaneX(c.expectedLane));
        EXPECT_EQ(finder->RandomSwitchLaneTimer(), 100.0f) << "a choice draws the next weave";
    } else {
        EXPECT_FLOAT_EQ(finder->TargetPositionX(), LaneX(c.carLane));
    }
}

// The lambda turns each case name into part of the test name, so names must be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Layouts, RacingNpcCarObstacleTest,
    ::testing::Values(
        ObstacleCase{"BothNeighboursFreeTieGoesToTheLowerLane", 2, {{2, kNearZ}}, 1},
        ObstacleCase{"LeftNeighbourBlockedToo", 2, {{2, kNearZ}, {1, kNearZ}}, 3},
        ObstacleCase{
            "ALaneWithAFartherObstacleIsEnough", 2, {{2, kNearZ}, {3, kNearZ}, {1, kFarZ}}, 1},
        // Neighbours with less room than the current lane do not count; of the two outer lanes
        // the lower wins.
        ObstacleCase{
            "NeighboursWithLessRoomAreSkipped", 2, {{2, kNearZ}, {1, kNearerZ}, {3, kNearerZ}}, 0},
        // Just as much room is not more.
        ObstacleCase{"EqualRoomIsNotMore", 2, {{2, kNearZ}, {1, kNearZ}, {3, kNearZ}}, 0},
        ObstacleCase{"FromTheFirstLane", 0, {{0, kNearZ}, {1, kNearZ}}, 2},
        ObstacleCase{"FromTheLastLane", 4, {{4, kNearZ}}, 3},
        ObstacleCase{"AnObstacleBeyondTheDistanceIsIgnored", 2, {{2, kFarZ}}, 2},
        ObstacleCase{"ObstaclesOnOtherLayersAreIgnored",
                     2,
                     {{2, kNearZ, GameLayer::NpcCar}, {2, kNearerZ, GameLayer::EnemyCar}},
                     2}),
    [](const auto& info) { return std::string(info.param.name); });

// With 5 free in all five lanes none has more room than lane 1, and the finder throws instead of
// picking one. The target must survive the throw unchanged.
TEST_F(RacingNpcCarPathFinderTest, ObstaclesAcrossEveryLaneAreAContentError) {
    RacingNpcCarEntity* car = AddScanningOpponent(LaneX(1));
    AddLaneBoxes({{0, kNearZ}, {1, kNearZ}, {2, kNearZ}, {3, kNearZ}, {4, kNearZ}});
    RacingNpcCarPathFinder* finder = AddFinder(car);
    try {
        // Updated directly, so that the exception comes straight out of this call into the catch
        // below.
        car->InternalUpdate(kFrame, kFrame);
        FAIL() << "no error";
    } catch (const GameLogicException& error) {
        EXPECT_STREQ(error.what(), "无法找到一个没有障碍的车道,是否静态障碍摆的太满");
    }
    EXPECT_EQ(finder->TargetLaneIndex(), 1);
}

TEST_F(RacingNpcCarPathFinderTest, ACarBoxedInSidewaysWaitsInsteadOfReportingBrokenContent) {
    // A ram can shove an opponent against obstacles: with them hard against both its sides the
    // lane scan reaches no lane at all, which says nothing of the content.
    RacingNpcCarEntity* car = AddScanningOpponent(LaneX(2));
    AddLaneBoxes({{2, kNearZ}});
    for (const float x : {-1.5f, 1.5f}) {
        engine::GameObject* side = engine::GameObject::Create("Side");
        side->SetLayer(GameLayer::StaticRoadObstacle);
        side->GetTransform().SetPosition({x, 0.7f, 0.0f});
        // At 0.9 wide the inner faces stand at x = -1.05 and 1.05, and the length of 6 covers z
        // from -3 to 3, so both sides are walled in beyond the car's position.
        side->AddComponent<engine::BoxCollider>()->SetSize({0.9f, 1.4f, 6.0f});
    }
    RacingNpcCarPathFinder* finder = AddFinder(car);
    EXPECT_NO_THROW(car->InternalUpdate(kFrame, kFrame));
    // Five zeros are what sets this apart from the test above, where five equal but positive
    // distances throw.
    for (const float distance : RacingNpcCarPathFinder::StaticObstacleDistances()) {
        EXPECT_EQ(distance, 0.0f) << "every lane out of reach";
    }
    EXPECT_EQ(finder->TargetLaneIndex(), 2);
}

TEST_F(RacingNpcCarPathFinderTest, ACarOnItsWayToALaneDoesNotDodgeButOneInItsLaneDodgesAtOnce) {
    RacingNpcCarEntity* car = AddScanningOpponent(LaneX(2));
    AddLaneBoxes({{2, kNearZ}});
    RacingNpcCarPathFinder* finder = AddFinder(car);
    // The car still stands in blocked lane 2, but its target now differs from its current lane,
    // which holds the dodge back for all three frames.
    finder->SwitchLane(4);
    Frames(3);
    EXPECT_EQ(finder->TargetLaneIndex(), 4);
    // Target and current lane agree again, so the very next frame dodges; lanes 1 and 3 tie and
    // the lower wins.
    finder->SwitchLane(2);
    Frame();
    EXPECT_EQ(finder->TargetLaneIndex(), 1);
}

TEST_F(RacingNpcCarPathFinderTest, WithoutALaneContentDetectorTheRoadLooksClear) {
    RacingNpcCarEntity* car = AddScanningOpponent(LaneX(2));
    // Another opponent fills the shared distances with its blocked road first.
    RacingNpcCarEntity* other = AddScanningOpponent(LaneX(2), kNoWeave, 30.0f);
    // The other car stands at z = 30, so boxes at 34 are 4 further on, just like kNearZ for a car
    // at 0. Its lanes 0 to 3 are blocked and only lane 4 is left.
    AddLaneBoxes({{2, kNearZ}, {0, 34.0f}, {1, 34.0f}, {2, 34.0f}, {3, 34.0f}});
    RacingNpcCarPathFinder* otherFinder = AddFinder(other);
    car->RemoveComponent(CarLaneContentDetector::UniqueId());
    Frame();
    RacingNpcCarPathFinder* finder = AddFinder(car);
    other->InternalUpdate(kFrame, kFrame);
    ASSERT_EQ(otherFinder->TargetLaneIndex(), 4);
    car->InternalUpdate(kFrame, kFrame);
    EXPECT_EQ(finder->TargetLaneIndex(), 2);
    for (const float distance : RacingNpcCarPathFinder::StaticObstacleDistances()) {
        // 20 is the scan length: with no detector the finder overwrites the other car's values
        // with a clear road, so the box ahead of this car goes unnoticed too.
        EXPECT_EQ(distance, 20.0f);
    }
}

// 5 and -1 lie just outside the valid lanes 0 to 4. The check comes before any change, so the old
// target stays.
TEST_F(RacingNpcCarPathFinderTest, SwitchingToALaneTheRoadLacksIsRefused) {
    RacingNpcCarPathFinder* finder = AddFinder(AddScanningOpponent(LaneX(2)));
    EXPECT_THROW(finder->SwitchLane(5), std::invalid_argument);
    EXPECT_THROW(finder->SwitchLane(-1), std::invalid_argument);
    EXPECT_EQ(finder->TargetLaneIndex(), 2);
}

struct WeaveCase {
    const char* name;
    int carLane;
    // The lane the car is on its way to when the weave comes due.
    int aimedLane;
    std::vector<LaneObstacle> boxes;
    // The exact set that the draws must produce; the car's own lane belongs to it, since a weave
    // may draw that as well.
    std::set<int> lanes;
};

void PrintTo(const WeaveCase& c, std::ostream* os) {
    *os << c.name;
}

class RacingNpcCarWeaveTest : public RacingNpcCarPathFinderTest,
                              public ::testing::WithParamInterface<WeaveCase> {};

// The range grows from the car's lane to each side until a blocked lane or the road's end. With
// the car in lane 1, aiming for 4, and lane 3 blocked, it runs down to 0 and up to 2. No case
// blocks the car's own lane, as a dodge would then mix with the weave.
TEST_P(RacingNpcCarWeaveTest, DrawsEveryLaneReachableWithoutCrossingABlockedOne) {
    const WeaveCase& c = GetParam();
    RacingNpcCarEntity* car = AddScanningOpponent(LaneX(c.carLane), kWeaveEachFrame);
    AddLaneBoxes(c.boxes);
    RacingNpcCarPathFinder* finder = AddFinder(car);
    std::set<int> drawn;
    // Sixty draws over at most five lanes make a missing lane very unlikely to be chance, and
    // fixed seeds repeat the same draws in each run.
    for (std::uint32_t seed = 1; seed <= 60; ++seed) {
        engine::Random::InitState(seed);
        // Resets the aim, which the previous seed's draw may have moved.
        finder->SwitchLane(c.aimedLane);
        Frame();
        ASSERT_EQ(finder->CurrentLaneIndex(), c.carLane) << "the car itself stays";
        drawn.insert(finder->TargetLaneIndex());
    }
    EXPECT_EQ(drawn, c.lanes);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, RacingNpcCarWeaveTest,
    ::testing::Values(WeaveCase{"OpenRoad", 2, 2, {}, {0, 1, 2, 3, 4}},
                      WeaveCase{"BlockedOuterLanes", 2, 2, {{0, kNearZ}, {4, kNearZ}}, {1, 2, 3}},
                      // Lane 0 lies beyond the blocked lane 1 and is never drawn.
                      WeaveCase{"ABlockedLaneEndsTheRange", 3, 3, {{1, kNearZ}}, {2, 3, 4}},
                      WeaveCase{"FartherObstaclesDoNotBlock", 0, 0, {{1, kFarZ}}, {0, 1, 2, 3, 4}},
                      WeaveCase{"HemmedInStays", 0, 0, {{1, kNearZ}}, {0}},
                      // The weave does not wait for the car to reach the lane it last chose, and it
                      // reaches out from the lane the car is in.
                      WeaveCase{"OnItsWayToAnotherLane", 1, 4, {{3, kNearZ}}, {0, 1, 2}}),
    [](const auto& info) { return std::string(info.param.name); });

// With the car in lane 0 and lane 2 blocked, each weave draws 0 or 1, so it often hits the lane
// already aimed for. Such a draw must not restart the timer, or the retry would wait a whole
// interval.
TEST_F(RacingNpcCarPathFinderTest, DrawingTheAimedLaneChangesNothingSoTheNextFrameTriesAgain) {
    RacingNpcCarEntity* car = AddScanningOpponent(LaneX(0), kWeaveEachFrame);
    AddLaneBoxes({{2, kNearZ}});
    RacingNpcCarPathFinder* finder = AddFinder(car);
    ASSERT_EQ(finder->RandomSwitchLaneTimer(), kHalfFrame);
    int kept = 0;
    int changed = 0;
    for (int frame = 0; frame < 60; ++frame) {
        const int aimed = finder->TargetLaneIndex();
        const float timer = finder->RandomSwitchLaneTimer();
        Frame();
        if (finder->TargetLaneIndex() == aimed) {
            ++kept;
            // From 1/128 a kept aim leads to -1/128, then -3/128: the timer runs on below zero,
            // and the weave stays due until a draw changes the lane.
            EXPECT_EQ(finder->RandomSwitchLaneTimer(), timer - kFrame) << "frame " << frame;
            EXPECT_TRUE(finder->NeedRandomSwitchLane());
        } else {
            ++changed;
            EXPECT_EQ(finder->RandomSwitchLaneTimer(), kHalfFrame) << "frame " << frame;
        }
        ASSERT_LE(finder->TargetLaneIndex(), 1) << "lane 2 is blocked";
    }
    // Both branches must have run, or the checks inside one of them would have proved nothing.
    EXPECT_GT(kept, 0);
    EXPECT_GT(changed, 0);
}

}  // namespace
}  // namespace game::testing
