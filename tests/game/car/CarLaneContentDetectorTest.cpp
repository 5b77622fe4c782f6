#include "game/car/CarLaneContentDetector.h"

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/physics/Physics.h"
#include "engine/physics/RaycastCommand.h"
#include "game/kernel/GameLogicException.h"
#include "tests/game/car/CarProbeFixture.h"

namespace game::testing {
namespace {

// Free distance asked for ahead of the car, world units.
constexpr float kDetectLength = 30.0f;
// A box cast reports first contact this much early.
constexpr float kContactTolerance = 2.0f * engine::Physics::kTouchTolerance;

// A box standing on the road, 1 wide and 2 long, centred at x and z.
struct Blocker {
    float x;
    float z = 0.0f;
    int layer = GameLayer::NpcCar;
    float height = 1.4f;
};

class CarLaneContentDetectorTest : public CarProbeFixture {
protected:
    PlayerCarEntity* CarWithDetector(float x = 0.0f) {
        AddRoad();
        PlayerCarEntity* car = AddCar(x);
        detector = new CarLaneContentDetector();
        car->AddComponent(detector);
        return car;
    }
    static void AddBlockers(const std::vector<Blocker>& blockers) {
        for (const Blocker& b : blockers) {
            AddBox("Blocker", b.layer, {b.x, b.height / 2.0f, b.z}, {1, b.height, 2});
        }
    }

    CarLaneContentDetector* detector = nullptr;
};

// Lanes are centred at x = -7.6, -3.8, 0, 3.8, 7.6; the car's body box is 2 wide and reaches
// from z = -2.1 to 2.1, so the lane casts start at z = -2.1 with their front face at -2.0.
struct LaneCase {
    const char* name;
    float carX;
    std::vector<Blocker> blockers;
    int left;
    int right;
    std::array<float, 5> distances;
};

void PrintTo(const LaneCase& c, std::ostream* os) {
    *os << c.name;
}

class CarLaneLayoutTest : public CarLaneContentDetectorTest,
                          public ::testing::WithParamInterface<LaneCase> {};

TEST_P(CarLaneLayoutTest, BlockersBoundTheReachableLanesAndObstaclesAheadTheirDistances) {
    const LaneCase& c = GetParam();
    CarWithDetector(c.carX);
    AddBlockers(c.blockers);

    int left = -9;
    int right = -9;
    detector->FindFarthestAvailableLeftAndRightLane(GameLayerMask::NpcCar, left, right);
    EXPECT_EQ(left, c.left);
    EXPECT_EQ(right, c.right);

    std::array<float, 5> distances{-1, -1, -1, -1, -1};
    detector->DetectLaneObstacles(GameLayerMask::NpcCar, kDetectLength, distances);
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(distances[i], c.distances[i], kContactTolerance) << "lane " << i;
    }
}

const float D = kDetectLength;

INSTANTIATE_TEST_SUITE_P(
    Layouts, CarLaneLayoutTest,
    ::testing::Values(
        LaneCase{"EmptyRoad", 0.0f, {}, 0, 4, {D, D, D, D, D}},
        LaneCase{"BlockerInTheLaneLeft", 0.0f, {{-3.8f}}, 2, 4, {0, 0, D, D, D}},
        LaneCase{"BlockerInTheLaneRight", 0.0f, {{3.8f}}, 0, 2, {D, D, D, 0, 0}},
        LaneCase{"BlockerTwoLanesRight", 0.0f, {{7.6f}}, 0, 3, {D, D, D, D, 0}},
        // The nearer blocker is beside the car's rear (z -3..-1), the farther one beside its
        // front (z 0..2), so each is met by rays of its own.
        LaneCase{"NearestOfTwoOnTheLeftDecides",
                 0.0f,
                 {{-7.6f, 1.0f}, {-3.8f, -2.0f}},
                 2,
                 4,
                 {0, 0, D, D, D}},
        LaneCase{"NearestOfTwoOnTheRightDecides",
                 0.0f,
                 {{7.6f, -2.0f}, {3.8f, 1.0f}},
                 0,
                 2,
                 {D, D, D, 0, 0}},
        // Only 0.3 high: the side rays run just above the road, below the body box's centre.
        LaneCase{"AKerbHighBlockerIsMet",
                 0.0f,
                 {{-3.8f, 0.0f, GameLayer::NpcCar, 0.3f}},
                 2,
                 4,
                 {0, 0, D, D, D}},
        // Blockers a ray of a lane-0 or lane-4 car would meet beyond the road's edge; there is
        // nowhere further to go, so that side is not scanned.
        LaneCase{"CarInTheFirstLaneScansNoFurtherLeft", -7.6f, {{-11.0f}}, 0, 4, {D, D, D, D, D}},
        LaneCase{"CarInTheLastLaneScansNoFurtherRight", 7.6f, {{11.0f}}, 0, 4, {D, D, D, D, D}},
        LaneCase{"BothNeighboursBlocked", 0.0f, {{-3.8f}, {3.8f}}, 2, 2, {0, 0, D, 0, 0}},
        // Blockers against the car's sides are in its own lane: no lane is left.
        LaneCase{"HemmedInOnBothSides", 0.0f, {{-1.6f}, {1.6f}}, 3, 1, {0, 0, 0, 0, 0}},
        LaneCase{"BoxesOnOtherLayersBlockNothing",
                 0.0f,
                 {{-3.8f, 0.0f, GameLayer::Default}, {0.0f, 10.0f, GameLayer::PlayerCar}},
                 0,
                 4,
                 {D, D, D, D, D}},
        // Ahead in its own lane at z = 10 (rear face 9), in lane 3 at z = 20 (rear face 19)
        // and in lane 4 beyond the detect length; lane 1 is blocked beside the car.
        LaneCase{"ObstaclesAheadGiveTheirDistances",
                 0.0f,
                 {{0.0f, 10.0f}, {3.8f, 20.0f}, {7.6f, 50.0f}, {-3.8f, 0.0f}},
                 2,
                 4,
                 {0, 0, 11, 21, D}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CarLaneContentDetectorTest, TheCarsOwnBodyBoxIsNeverABlockerAndIsLeftAsItWas) {
    PlayerCarEntity* car = CarWithDetector();
    engine::BoxCollider* body = car->BodyVolumeCollider();
    for (const bool enabled : {true, false}) {
        SCOPED_TRACE(enabled ? "enabled" : "disabled");
        // The box sits 3 to the car's right (x 2..4), where the side rays would meet it if it
        // stayed on.
        body->SetCenter(engine::Vector3(1.5f, 0.0f, 0.0f));
        body->SetEnabled(enabled);
        const std::uint32_t mask = GameLayerMask::NpcCar | GameLayerMask::PlayerCar;
        int left = -9;
        int right = -9;
        detector->FindFarthestAvailableLeftAndRightLane(mask, left, right);
        EXPECT_EQ(left, 0);
        EXPECT_EQ(right, 4);
        EXPECT_EQ(body->Enabled(), enabled);

        // Centred again, it is where every cast along its own lane starts, which sees nothing.
        body->SetCenter(engine::Vector3(0.0f));
        std::array<float, 5> distances{};
        detector->DetectLaneObstacles(mask, kDetectLength, distances);
        for (float distance : distances) {
            EXPECT_FLOAT_EQ(distance, kDetectLength);
        }
        EXPECT_EQ(body->Enabled(), enabled);
    }
}

TEST_F(CarLaneContentDetectorTest, ResultsNeedOneEntryPerLane) {
    CarWithDetector();
    for (const std::size_t size : {std::size_t{0}, std::size_t{4}, std::size_t{6}}) {
        std::vector<float> distances(size, -1.0f);
        try {
            detector->DetectLaneObstacles(GameLayerMask::NpcCar, kDetectLength, distances);
            FAIL() << "no error for " << size;
        } catch (const std::invalid_argument& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find(std::to_string(size) + " result distances"), std::string::npos)
                << message;
            EXPECT_NE(message.find("5 lanes"), std::string::npos) << message;
        }
        for (float distance : distances) {
            EXPECT_EQ(distance, -1.0f);
        }
    }
}

TEST_F(CarLaneContentDetectorTest, TheScansNeedTheRoad) {
    PlayerCarEntity* car = AddCar();
    detector = new CarLaneContentDetector();
    car->AddComponent(detector);
    int left = 0;
    int right = 0;
    EXPECT_THROW(
        detector->FindFarthestAvailableLeftAndRightLane(GameLayerMask::NpcCar, left, right),
        GameLogicException);
    std::array<float, 5> distances{};
    EXPECT_THROW(detector->DetectLaneObstacles(GameLayerMask::NpcCar, kDetectLength, distances),
                 GameLogicException);
}

TEST_F(CarLaneContentDetectorTest, TheRayBuffersAreBorrowedFromTheCarWhileAttached) {
    PlayerCarEntity* car = CarWithDetector();
    const EntityNativeArrayPool* pool = car->NativeArrayPoolIfCreated();
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->Count<engine::RaycastCommand>(), 1);
    EXPECT_EQ(pool->Count<engine::RaycastHit>(), 1);

    car->RemoveComponent(CarLaneContentDetector::UniqueId());
    EXPECT_EQ(pool->Count<engine::RaycastCommand>(), 0);
    EXPECT_EQ(pool->Count<engine::RaycastHit>(), 0);
    int left = 0;
    int right = 0;
    EXPECT_THROW(
        detector->FindFarthestAvailableLeftAndRightLane(GameLayerMask::NpcCar, left, right),
        std::logic_error);
}

using CarBaseEntityLaneObstaclesTest = CarLaneContentDetectorTest;

TEST_F(CarBaseEntityLaneObstaclesTest, TheCarForwardsToItsDetectorAndWithoutOneLeavesTheValues) {
    PlayerCarEntity* car = CarWithDetector();
    AddBlockers({{-3.8f}, {3.8f, 20.0f}});
    std::array<float, 5> distances{-1, -1, -1, -1, -1};
    car->DetectLaneObstacles(GameLayerMask::NpcCar, kDetectLength, distances);
    const std::array<float, 5> expected{0, 0, kDetectLength, 21, kDetectLength};
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(distances[i], expected[i], kContactTolerance) << "lane " << i;
    }
    std::vector<float> tooFew(3, -1.0f);
    EXPECT_THROW(car->DetectLaneObstacles(GameLayerMask::NpcCar, kDetectLength, tooFew),
                 std::invalid_argument);

    car->RemoveComponent(CarLaneContentDetector::UniqueId());
    distances = {-1, -2, -3, -4, -5};
    car->DetectLaneObstacles(GameLayerMask::NpcCar, kDetectLength, distances);
    EXPECT_EQ(distances, (std::array<float, 5>{-1, -2, -3, -4, -5}));
    EXPECT_NO_THROW(car->DetectLaneObstacles(GameLayerMask::NpcCar, kDetectLength, tooFew));
}

}  // namespace
}  // namespace game::testing
