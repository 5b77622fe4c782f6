// The traffic car's driving: NpcCarForwardMovement with the NpcCarFrontCarDetector it queues by.

#include "game/car/traffic/NpcCarForwardMovement.h"

#include <gtest/gtest.h>

#include <string>

#include "game/car/traffic/NpcCarCrashByEnemyCar.h"
#include "game/car/traffic/NpcCarFrontCarDetector.h"
#include "game/car/traffic/NpcCarStartMovementDetector.h"
#include "game/kernel/GameLogicException.h"
#include "tests/game/car/traffic/TrafficCarFixture.h"

namespace game::testing {
namespace {

// The front probe reaches 6 from the body centre: 3.9 past the nose.
constexpr const char* kProbeSetting = R"({"keepDistanceToFrontCar": 6})";

enum class Ahead { Nothing, ParkedTraffic, DrivingTraffic, Opponent };

struct QueueCase {
    const char* name;
    Ahead ahead;
    float aheadZ;      // the car ahead's root; the driving car's body centre is at z = 10
    float aheadSpeed;  // the car ahead's cruising speed
    bool detected;
    float distance;  // from the driving car's body centre to what the probe hit; 0 for nothing
    float speed;     // what the driving car then drives at
};

class NpcCarQueueTest : public TrafficCarFixture, public ::testing::WithParamInterface<QueueCase> {
protected:
    // A driving car in the middle lane with its front probe.
    NpcCarEntity* AddDriving(float z, float speed) {
        NpcCarEntity* car = AddTraffic(engine::Vector3(0.0f, 0.0f, z), speed, kProbeSetting);
        car->AddComponent(new NpcCarFrontCarDetector());
        car->AddComponent(new NpcCarForwardMovement());
        return car;
    }
};

TEST_P(NpcCarQueueTest, TheCarTakesTheSpeedOfATrafficCarJustAhead) {
    const QueueCase& c = GetParam();
    AddPlayer();
    const engine::Vector3 ahead(0.0f, 0.0f, c.aheadZ);
    CarBaseEntity* front = nullptr;
    if (c.ahead == Ahead::ParkedTraffic || c.ahead == Ahead::DrivingTraffic) {
        front = AddTraffic(ahead, c.aheadSpeed);
    } else if (c.ahead == Ahead::Opponent) {
        AddOtherCar(kOpponent, ahead);
    }
    NpcCarEntity* car = AddDriving(10.0f, 10.0f);
    if (c.ahead == Ahead::DrivingTraffic) {
        front->AddComponent(new NpcCarForwardMovement());
    }

    // One look before any car moves, so the distance is the placed one.
    auto* probe = Part<NpcCarFrontCarDetector>(car);
    probe->OnEntityUpdate(kFrame, kFrame);
    EXPECT_EQ(probe->IsDetectedFrontCar(), c.detected);
    EXPECT_EQ(probe->DetectedFrontCar(), c.detected ? front : nullptr);
    EXPECT_NEAR(probe->DistanceToFrontCar(), c.distance, 1e-4f);
    // The car's own body box is back on the traffic layer after the probe.
    EXPECT_EQ(probe->BodyColliderGameObject(), &car->BodyVolumeCollider()->GetGameObject());
    EXPECT_EQ(probe->BodyColliderGameObject()->Layer(), GameLayer::NpcCar);

    Frame();
    const float z = CarZ(car);
    Frames(32);
    EXPECT_FLOAT_EQ(Part<NpcCarForwardMovement>(car)->ForwardSpeed(), c.speed);
    EXPECT_NEAR(CarZ(car), z + c.speed * 0.5f, 1e-4f);
}

// Bodies are 4.2 long: a car 4.5 ahead leaves a gap of 0.3 and shows its rear 2.4 from the
// driving car's centre.
INSTANTIATE_TEST_SUITE_P(
    Ahead, NpcCarQueueTest,
    ::testing::Values(
        QueueCase{"NothingCruises", Ahead::Nothing, 0.0f, 0.0f, false, 0.0f, 10.0f},
        QueueCase{"AParkedCarHoldsItUp", Ahead::ParkedTraffic, 14.5f, 8.0f, true, 2.4f, 0.0f},
        QueueCase{"ASlowerCarSetsThePace", Ahead::DrivingTraffic, 14.5f, 8.0f, true, 2.4f, 8.0f},
        QueueCase{"AFasterCarLeavesItAtItsOwnSpeed", Ahead::DrivingTraffic, 14.5f, 14.0f, true,
                  2.4f, 10.0f},
        // The probe reaches 16 at first and 21.2 after the half second: a rear face at 27.9
        // stays out of reach.
        QueueCase{"ACarBeyondTheProbeIsNotSeen", Ahead::ParkedTraffic, 30.0f, 0.0f, false, 0.0f,
                  10.0f},
        QueueCase{"AnOpponentIsNotTrafficToQueueBehind", Ahead::Opponent, 14.5f, 0.0f, false, 2.4f,
                  10.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NpcCarQueueTest, ACarBehindAParkedCarStandsUntilItDrivesAndThenFollowsItsPace) {
    PlayerCarEntity* player = AddPlayer();
    player->CachedTransform()->SetPosition(engine::Vector3(0.0f, 0.0f, -100.0f));
    NpcCarEntity* front = AddTraffic(engine::Vector3(0.0f, 0.0f, 14.5f), 8.0f);
    front->AddComponent(new NpcCarStartMovementDetector());
    NpcCarEntity* car = AddDriving(10.0f, 10.0f);

    Frames(64);
    EXPECT_FLOAT_EQ(CarZ(car), 10.0f) << "stands behind the parked car";
    EXPECT_FLOAT_EQ(CarZ(front), 14.5f);

    // The player comes within the front car's 30: both drive at the front car's 8.
    player->CachedTransform()->SetPosition(engine::Vector3(0.0f, 0.0f, -10.0f));
    Frame();
    ASSERT_NE(Part<NpcCarForwardMovement>(front), nullptr);
    const float z = CarZ(car);
    Frames(64);
    EXPECT_NEAR(CarZ(car), z + 8.0f, 1e-3f);
    EXPECT_NEAR(CarZ(front) - CarZ(car), 4.5f, 0.2f) << "the gap holds";

    // An enemy wrecks the front car: it stops dead, and so does the car behind it.
    front->AddComponent(new NpcCarCrashByEnemyCar());
    Frame();
    const float frontZ = CarZ(front);
    const float behindZ = CarZ(car);
    Frames(32);
    EXPECT_FLOAT_EQ(CarZ(front), frontZ);
    EXPECT_FLOAT_EQ(CarZ(car), behindZ);
    EXPECT_FLOAT_EQ(Part<NpcCarForwardMovement>(car)->ForwardSpeed(), 0.0f);
}

TEST_F(NpcCarQueueTest, TheSpeedIsTheEntitysCruisingSpeedFromTheStart) {
    NpcCarEntity* car = AddTraffic(engine::Vector3(0.0f), 12.5f);
    car->AddComponent(new NpcCarForwardMovement());
    EXPECT_FLOAT_EQ(Part<NpcCarForwardMovement>(car)->ForwardSpeed(), 12.5f);
}

TEST_F(NpcCarQueueTest, AColliderAheadWithoutItsLinkIsATemplateErrorNamingIt) {
    NpcCarEntity* car = AddDriving(10.0f, 10.0f);
    AddBox("Crate", GameLayer::NpcCar, engine::Vector3(0.0f, 0.7f, 13.0f),
           engine::Vector3(2.0f, 1.4f, 1.0f));
    auto* probe = Part<NpcCarFrontCarDetector>(car);
    try {
        probe->OnEntityUpdate(kFrame, kFrame);
        FAIL() << "expected an exception";
    } catch (const GameLogicException& e) {
        EXPECT_STREQ(e.what(), "车辆碰撞体Crate没有配置脚本CarColliderLink");
    }
    EXPECT_FALSE(probe->IsDetectedFrontCar());
    EXPECT_EQ(probe->BodyColliderGameObject()->Layer(), GameLayer::NpcCar)
        << "the body box is back on its layer after the error too";
}

}  // namespace
}  // namespace game::testing
