/*
 * Puts an enemy car on a road of box-filled lanes, gives it the avoiding mood and checks which
 * lane it then targets. Attaching the finder makes one choice at once, and stepping the car makes
 * the later ones. Boxes laid before the attach therefore test the first choice, and boxes laid
 * after it test the frame-by-frame one. The car's lane state carries the result as well as the
 * waits that hold back the next switch. The remaining tests cover how long the mood lasts and how
 * it gives way to the seeking mood under a shared component id.
 */
#include "game/car/enemy/EnemyCarAvoidCollidePathFinder.h"

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "game/car/enemy/EnemyCarCollideNpcPathFinder.h"
#include "tests/game/car/enemy/EnemyCarPathFindFixture.h"

namespace game::testing {
namespace {

constexpr int kNpc = GameLayer::NpcCar;
constexpr int kEnemyLayer = GameLayer::EnemyCar;
constexpr int kStatic = GameLayer::StaticRoadObstacle;

class EnemyCarAvoidCollidePathFinderTest : public EnemyCarPathFindFixture {
protected:
    // The finder picks a lane while it is being attached, so boxes that this first choice should
    // see must be on the road before the call.
    static EnemyCarAvoidCollidePathFinder* AddAvoiding(EnemyCarEntity* car) {
        auto* finder = new EnemyCarAvoidCollidePathFinder();
        car->AddComponent(finder);
        return finder;
    }
};

// The choice made on attach, from a lane that is not the centre lane, so the side it tries
// first is fixed.
struct AvoidCase {
    const char* name;
    int carLane;
    std::vector<LaneBox> boxes;
    int expectedLane;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name when a test fails,
// in place of a dump of the struct's bytes.
void PrintTo(const AvoidCase& c, std::ostream* os) {
    *os << c.name;
}

class EnemyCarAvoidChoiceTest : public EnemyCarAvoidCollidePathFinderTest,
                                public ::testing::WithParamInterface<AvoidCase> {};

TEST_P(EnemyCarAvoidChoiceTest, MovesAwayFromTrafficTowardsTheCentreFirst) {
    const AvoidCase& c = GetParam();
    EnemyCarEntity* car = AddEnemy(kLaneX[static_cast<std::size_t>(c.carLane)]);
    // The boxes go in before the finder, because the lane is read straight after the attach
    // without a single step.
    AddLaneBoxes(c.boxes);
    AddAvoiding(car);
    EXPECT_EQ(LaneState(car)->TargetLaneIndex(), c.expectedLane);
}

// Each case gives the car's lane, the boxes and the lane expected after the attach. In
// AStaticObstacleEndsTheSearch the car is in lane 1 behind near traffic; lane 2's traffic is
// farther off and would be the better choice, but the static box there closes that side, so the
// car ends in lane 0. In NowhereBetterStays lane 1 has less room than the car's own lane 0, so the
// target stays 0.
INSTANTIATE_TEST_SUITE_P(
    Layouts, EnemyCarAvoidChoiceTest,
    ::testing::Values(
        AvoidCase{"FromLaneOneRightFirst", 1, {{1, kNearZ, kNpc}}, 2},
        AvoidCase{"FromLaneThreeLeftFirst", 3, {{3, kNearZ, kNpc}}, 2},
        AvoidCase{"FromLaneZeroRight", 0, {{0, kNearZ, kNpc}}, 1},
        AvoidCase{"FromLaneFourLeft", 4, {{4, kNearZ, kNpc}}, 3},
        // Lane 2 has traffic nearer than lane 1's own, so the right side ends there.
        AvoidCase{"LaneOneWithOnlyLaneZeroFreeGoesToZero",
                  1,
                  {{1, kNearZ, kNpc}, {2, kNearerZ, kNpc}},
                  0},
        // Lane 1 has a little more room than lane 0 but not enough; the search goes on.
        AvoidCase{"CrossesALaneWithTooLittleRoom", 0, {{0, kNearZ, kNpc}, {1, 5.0f, kNpc}}, 2},
        AvoidCase{"AStaticObstacleEndsTheSearch",
                  1,
                  {{1, kNearZ, kNpc}, {2, kFarZ, kNpc}, {2, kNearZ, kStatic}},
                  0},
        AvoidCase{"OtherEnemiesAreAvoidedToo", 3, {{3, kNearZ, kEnemyLayer}}, 2},
        AvoidCase{"NowhereBetterStays", 0, {{0, kNearZ, kNpc}, {1, kNearerZ, kNpc}}, 0},
        // The attach choice runs whatever is ahead: with an open road the car moves over.
        AvoidCase{"AnOpenRoadStillMovesTowardsTheCentre", 4, {}, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnemyCarAvoidCollidePathFinderTest, FromTheCentreLaneEitherSideAtRandom) {
    EnemyCarEntity* car = AddEnemy(kLaneX[2]);
    AddLaneBoxes({{2, kNearZ, kNpc}});
    std::set<int> lanes;
    // Fixed seeds make the draws repeatable, and sixteen of them are enough for both sides to turn
    // up.
    for (std::uint32_t seed = 1; seed <= 16; ++seed) {
        engine::Random::InitState(seed);
        // Each pass must start again from the centre: the target goes back to lane 2 and the old
        // finder leaves, since a second one under the same id would be refused. On the first pass
        // there is no finder to remove yet.
        LaneState(car)->SwitchLane(2);
        car->RemoveComponent(EnemyCarPathFinder::UniqueId());
        AddAvoiding(car);
        lanes.insert(LaneState(car)->TargetLaneIndex());
    }
    // Comparing the whole set also shows that no seed left the car in lane 2.
    EXPECT_EQ(lanes, (std::set<int>{1, 3}));
}

TEST_F(EnemyCarAvoidCollidePathFinderTest, FromTheCentreTheOtherSideWhenTheFirstIsClosed) {
    EnemyCarEntity* car = AddEnemy(kLaneX[2]);
    AddLaneBoxes({{2, kNearZ, kNpc}, {1, kNearerZ, kNpc}});
    // Lane 1's traffic is nearer than the car's own, so that side is no gain. Whichever side a
    // seed tries first, the choice must end in lane 3.
    for (std::uint32_t seed = 1; seed <= 8; ++seed) {
        engine::Random::InitState(seed);
        LaneState(car)->SwitchLane(2);
        car->RemoveComponent(EnemyCarPathFinder::UniqueId());
        AddAvoiding(car);
        EXPECT_EQ(LaneState(car)->TargetLaneIndex(), 3) << "seed " << seed;
    }
}

TEST_F(EnemyCarAvoidCollidePathFinderTest, TrafficAheadIsLeftOnlyOnceTheCarMaySwitch) {
    EnemyCarEntity* car = AddEnemy(kLaneX[1], 0.0f, kPathFindNoWeave);
    AddAvoiding(car);
    // The attach choice took the car towards the centre; put it back on its lane for 1 s.
    ASSERT_EQ(LaneState(car)->TargetLaneIndex(), 2);
    // The switch back also starts the wait again. The box is laid only now, so the attach choice
    // above was made on an open road.
    LaneState(car)->SwitchLane(1);
    AddLaneBoxes({{1, kNearZ, kNpc}});

    // A frame is 1/64 s, so 63 steps come to just under the 1 s wait and the 64th completes it.
    // These fractions are exact in binary, so no rounding shifts the frame in which the car may
    // switch.
    Steps(car, 63);
    EXPECT_EQ(LaneState(car)->TargetLaneIndex(), 1);
    Step(car);
    EXPECT_EQ(LaneState(car)->TargetLaneIndex(), 2);
}

TEST_F(EnemyCarAvoidCollidePathFinderTest, TrafficFartherThanTheAvoidDistanceIsKept) {
    EnemyCarEntity* car = AddEnemy(kLaneX[1], 0.0f, kPathFindNoWeave);
    AddAvoiding(car);
    LaneState(car)->SwitchLane(1);
    AddLaneBoxes({{1, kFarZ, kNpc}});
    // 100 frames are about 1.56 s, well past the 1 s wait, so it is the distance and not the wait
    // that keeps the car in its lane.
    Steps(car, 100);
    EXPECT_EQ(LaneState(car)->TargetLaneIndex(), 1);
}

TEST_F(EnemyCarAvoidCollidePathFinderTest, WeavesOnlyWhenTheWeaveIsDue) {
    // Static obstacles leave lanes 1 to 3 open; no traffic; the mood outlasts the test.
    const std::string pathFind = R"({"switchLaneMinInterval": 1, "avoidCollideDistance": 8,
        "avoidCollideCarMinDuration": 1000, "avoidCollideCarMaxDuration": 1000,
        "forceChangeLaneMinInterval": 1, "forceChangeLaneMaxInterval": 3,
        "laneContentDetectRayLength": 20})";
    // The shortest and longest mood times are both 1000 s against a run of 30 s, so the car cannot
    // change to the seeking mood midway.
    EnemyCarEntity* car = AddEnemy(kLaneX[2], 0.0f, pathFind);
    AddLaneBoxes({{0}, {4}});
    AddAvoiding(car);
    const EnemyCarPathFinderCommonProperty* lane = LaneState(car);
    std::set<int> lanes;
    int weaves = 0;
    for (int frame = 0; frame < 64 * 30; ++frame) {
        const int before = lane->TargetLaneIndex();
        // Read before the step, because a weave sets a new time and the old one would be lost.
        const float weaveTimer = lane->NeedForceSwitchLaneTimer();
        Step(car);
        if (lane->TargetLaneIndex() != before) {
            ++weaves;
            // The step takes one frame off the timer before judging it, so a change of lane is in
            // order only if the earlier value less one frame is zero or below.
            EXPECT_LE(weaveTimer - kFrame, 0.0f) << "a weave before it was due, frame " << frame;
        }
        lanes.insert(lane->TargetLaneIndex());
        // Follow the choice, as the side movement would.
        MoveToX(car, lane->TargetPositionX());
    }
    // With at most 3 s between weaves, 30 s has room for about ten, so more than five leaves a
    // margin for any draw.
    EXPECT_GT(weaves, 5);
    EXPECT_EQ(lanes, (std::set<int>{1, 2, 3}));
}

TEST_F(EnemyCarAvoidCollidePathFinderTest, TheMoodLastsARandomTimeThenTheCarSeeksTraffic) {
    const std::string pathFind = R"({"avoidCollideCarMinDuration": 0.5,
        "avoidCollideCarMaxDuration": 0.5, "avoidCollideDistance": 8,
        "laneContentDetectRayLength": 20})";
    // Equal shortest and longest times turn the random draw into a fixed 0.5 s, which is 32
    // frames.
    EnemyCarEntity* car = AddEnemy(kLaneX[2], 0.0f, pathFind);
    EnemyCarAvoidCollidePathFinder* finder = AddAvoiding(car);
    EXPECT_FLOAT_EQ(finder->RemainedTimer(), 0.5f);
    // After 31 frames 1/64 s is left and the mood holds; the next step uses it up and the seeking
    // finder takes its place within that same step.
    Steps(car, 31);
    EXPECT_TRUE(InMood<EnemyCarAvoidCollidePathFinder>(car));
    EXPECT_FLOAT_EQ(finder->RemainedTimer(), 0.5f - 31.0f / 64.0f);
    Step(car);
    EXPECT_TRUE(InMood<EnemyCarCollideNpcPathFinder>(car));
    EXPECT_FALSE(finder->Available());
}

TEST_F(EnemyCarAvoidCollidePathFinderTest, TheMoodsTimeIsDrawnBetweenTheShortestAndTheLongest) {
    EnemyCarEntity* car = AddEnemy(kLaneX[2]);
    std::set<float> times;
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        engine::Random::InitState(seed);
        // The time is drawn on attach, so every seed needs a newly attached finder.
        car->RemoveComponent(EnemyCarPathFinder::UniqueId());
        const EnemyCarAvoidCollidePathFinder* finder = AddAvoiding(car);
        EXPECT_GE(finder->RemainedTimer(), 3.0f);
        EXPECT_LE(finder->RemainedTimer(), 8.0f);
        times.insert(finder->RemainedTimer());
    }
    // The range checks alone would pass with one constant time; more than ten different values in
    // twenty draws show that it varies.
    EXPECT_GT(times.size(), 10u);
}

TEST_F(EnemyCarAvoidCollidePathFinderTest, ItSharesThePathFindersIdWithTheSeekingMood) {
    EnemyCarEntity* car = AddEnemy(kLaneX[2]);
    AddAvoiding(car);
    // A car holds one component per id, so the second finder is refused and the first stays. A
    // change of mood therefore has to remove the old finder before it adds the new one.
    EXPECT_THROW(car->AddComponent(new EnemyCarCollideNpcPathFinder()), std::invalid_argument);
    EXPECT_TRUE(InMood<EnemyCarAvoidCollidePathFinder>(car));
}

}  // namespace
}  // namespace game::testing
