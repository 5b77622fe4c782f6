/*
 * Checks the mood in which an enemy car hunts traffic: it targets the lane whose traffic is
 * nearest, weaves when a weave is due, and goes over to the avoiding mood once it has rammed a
 * traffic car. Lane choices are made while the car is stepped and are read from its lane state,
 * which also holds the wait between switches and the weave timer. Rams reach the finder as an
 * inner event of the car, which the tests either fire themselves or get from the contact detector.
 */
#include "game/car/enemy/EnemyCarCollideNpcPathFinder.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "game/car/enemy/EnemyCarAvoidCollidePathFinder.h"
#include "game/car/enemy/EnemyCarCollideNpcCarDetector.h"
#include "game/car/traffic/NpcCarCrashByEnemyCar.h"
#include "game/events/OnEnemyCarCollideOtherCarInnerEventArgs.h"
#include "tests/game/car/enemy/EnemyCarPathFindFixture.h"

namespace game::testing {
namespace {

constexpr int kNpc = GameLayer::NpcCar;
constexpr int kStatic = GameLayer::StaticRoadObstacle;

class EnemyCarCollideNpcPathFinderTest : public EnemyCarPathFindFixture {
protected:
    static EnemyCarCollideNpcPathFinder* AddSeeking(EnemyCarEntity* car) {
        auto* finder = new EnemyCarCollideNpcPathFinder();
        car->AddComponent(finder);
        return finder;
    }
    // With kPathFindNoWeave: puts the next weave 100 s off and the next lane choice 1 s off,
    // so a step of 1 s sees the hunt alone.
    static void HoldOffWeave(EnemyCarEntity* car) {
        // Goes to another lane and back, so that both calls really change the target and the
        // timers start afresh while the lane ends up as it was. From lane 0 the detour is lane 1
        // and from any other lane it is lane 0, so the index stays in range.
        EnemyCarPathFinderCommonProperty* lane = LaneState(car);
        const int current = lane->TargetLaneIndex();
        lane->SwitchLane(current == 0 ? 1 : 0);
        lane->SwitchLane(current);
    }
    static void Ram(EnemyCarEntity* car, CarBaseEntity* hit) {
        // Fires the event without any contact, so a test can name whatever was hit, including
        // nothing.
        car->FireComponentInnerEvent(nullptr, OnEnemyCarCollideOtherCarInnerEventArgs::Create(hit));
    }
};

struct SeekCase {
    const char* name;
    int carLane;
    std::vector<LaneBox> boxes;
    // The target after one step of 1 s, not straight after the attach.
    int expectedLane;
};

void PrintTo(const SeekCase& c, std::ostream* os) {
    *os << c.name;
}

class EnemyCarSeekTest : public EnemyCarCollideNpcPathFinderTest,
                         public ::testing::WithParamInterface<SeekCase> {};

TEST_P(EnemyCarSeekTest, HeadsForTheLaneWithTheNearestTraffic) {
    const SeekCase& c = GetParam();
    EnemyCarEntity* car =
        AddEnemy(kLaneX[static_cast<std::size_t>(c.carLane)], 0.0f, kPathFindNoWeave);
    AddLaneBoxes(c.boxes);
    // The order matters: the wait must start before the step, so that the single 1 s step uses up
    // exactly that wait and leaves the weave far off.
    HoldOffWeave(car);
    AddSeeking(car);
    Step(car, 1.0f);
    EXPECT_EQ(LaneState(car)->TargetLaneIndex(), c.expectedLane);
}

// In ALaneWithAStaticObstacleIsNotTaken lane 4 has the nearest traffic, but a static box stands
// before it, so the lane drops out and the farther traffic in lane 1 wins. In
// EnemyCarsAreNotHunted the only box is an enemy car, which counts as no traffic, so the car takes
// lane 0 as it does on an empty road.
INSTANTIATE_TEST_SUITE_P(
    Layouts, EnemyCarSeekTest,
    ::testing::Values(
        SeekCase{
            "TheNearestOfSeveral", 2, {{0, kFarZ, kNpc}, {3, 7.0f, kNpc}, {4, kNearZ, kNpc}}, 4},
        SeekCase{"TiesGoToTheLowerLane", 2, {{3, kFarZ, kNpc}, {1, kFarZ, kNpc}}, 1},
        SeekCase{"StaysWhenItsOwnLaneHasTheNearest", 3, {{3, kNearZ, kNpc}, {1, 7.0f, kNpc}}, 3},
        SeekCase{"NoTrafficTakesTheLeftmostLane", 3, {}, 0},
        SeekCase{"NoTrafficTakesTheLeftmostFreeLane", 3, {{0}, {1}}, 2},
        // The nearest traffic is behind a static obstacle in its lane.
        SeekCase{"ALaneWithAStaticObstacleIsNotTaken",
                 2,
                 {{4, kNearZ, kNpc}, {4, kNearerZ, kStatic}, {1, kFarZ, kNpc}},
                 1},
        SeekCase{"EnemyCarsAreNotHunted", 2, {{4, kNearZ, GameLayer::EnemyCar}}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnemyCarCollideNpcPathFinderTest, ChoosesAgainOnlyOnceTheCarMaySwitch) {
    EnemyCarEntity* car = AddEnemy(kLaneX[2], 0.0f, kPathFindNoWeave);
    AddSeeking(car);
    Step(car);
    ASSERT_EQ(LaneState(car)->TargetLaneIndex(), 0);
    // Traffic turns up in lane 4 while the car is on its way and then waits out the minimum
    // time in lane 0.
    AddLaneBoxes({{4, kNearZ, kNpc}});
    MoveToX(car, kLaneX[0]);
    // 63 frames of 1/64 s fall one short of the 1 s wait, so the traffic in lane 4 is ignored
    // until the next step.
    Steps(car, 63);
    EXPECT_EQ(LaneState(car)->TargetLaneIndex(), 0);
    Step(car);
    EXPECT_EQ(LaneState(car)->TargetLaneIndex(), 4);
}

TEST_F(EnemyCarCollideNpcPathFinderTest, WeavesWhenDueAndTheHuntLeavesItsLaneAlone) {
    // Every lane has the same traffic ahead, so the hunt keeps to the lowest open lane and any
    // other lane comes from a weave.
    const std::string pathFind = R"({"switchLaneMinInterval": 1, "avoidCollideDistance": 8,
        "forceChangeLaneMinInterval": 1, "forceChangeLaneMaxInterval": 1,
        "laneContentDetectRayLength": 20})";
    // Equal shortest and longest intervals make a weave due every 1 s, without a random spread.
    EnemyCarEntity* car = AddEnemy(kLaneX[3], 0.0f, pathFind);
    AddLaneBoxes({{0}, {1, kFarZ, kNpc}, {2, kFarZ, kNpc}, {3, kFarZ, kNpc}, {4, kFarZ, kNpc}});
    AddSeeking(car);
    Step(car);
    // Lane 0 is blocked and lanes 1 to 4 tie, so the hunt settles on the lowest of them, lane 1.
    ASSERT_EQ(LaneState(car)->TargetLaneIndex(), 1);
    MoveToX(car, kLaneX[1]);
    bool weaved = false;
    // Stops at the first weave and gives up after 20 s, long after the first one is due.
    for (int frame = 0; frame < 64 * 20 && !weaved; ++frame) {
        Step(car);
        const int target = LaneState(car)->TargetLaneIndex();
        ASSERT_NE(target, 0) << "lane 0 is blocked";
        weaved = target != 1;
    }
    EXPECT_TRUE(weaved);
}

TEST_F(EnemyCarCollideNpcPathFinderTest, RammingATrafficCarStartsANewAvoidingSpell) {
    EnemyCarEntity* car = AddEnemy(kLaneX[2]);
    // The rams are fired by hand, so the other cars can stand 40 units ahead, clear of this one.
    NpcCarEntity* traffic = AddTraffic(kLaneX[4], 40.0f);
    EnemyCarEntity* otherEnemy = AddEnemy(kLaneX[0], 40.0f);
    AddSeeking(car);
    const int eventId = OnEnemyCarCollideOtherCarInnerEventArgs::UniqueId();
    // The finder subscribes when it is attached; the count is the baseline for the check at the
    // end.
    EXPECT_EQ(car->InnerEventHandlerCount(eventId), 1);

    // Another enemy or nothing at all keeps the hunt on.
    Ram(car, otherEnemy);
    Ram(car, nullptr);
    EXPECT_TRUE(InMood<EnemyCarCollideNpcPathFinder>(car));

    Ram(car, traffic);
    ASSERT_TRUE(InMood<EnemyCarAvoidCollidePathFinder>(car));
    const auto* avoiding = dynamic_cast<EnemyCarAvoidCollidePathFinder*>(PathFinder(car));
    // The new finder draws its own time, between the same 3 s and 8 s as one attached directly.
    EXPECT_GE(avoiding->RemainedTimer(), 3.0f);
    EXPECT_LE(avoiding->RemainedTimer(), 8.0f);
    // A handler left behind would let a finder that is no longer on the car react to the next ram.
    EXPECT_EQ(car->InnerEventHandlerCount(eventId), 0) << "the hunt stopped listening";
}

TEST_F(EnemyCarCollideNpcPathFinderTest, TheContactDetectorsRamEndsTheHuntInTheSameFrame) {
    EnemyCarEntity* car = AddEnemy(kLaneX[2], 0.0f, kPathFindNoWeave);
    car->AddComponent(new EnemyCarCollideNpcCarDetector());
    AddSeeking(car);
    // Half a unit into the enemy's right side.
    NpcCarEntity* traffic = AddTraffic(1.5f);
    // One step has to carry the whole chain: the detector meets the traffic car, wrecks it and
    // fires the event, and the finder answers by changing the mood.
    Step(car);
    EXPECT_TRUE(traffic->ContainComponent(NpcCarCrashByEnemyCar::UniqueId()));
    EXPECT_TRUE(InMood<EnemyCarAvoidCollidePathFinder>(car));
}

}  // namespace
}  // namespace game::testing
