/*
 * Drives the in-race speed updater frame by frame together with the chase point and the forward
 * movement, and checks the speed it picks. Level with the point, the car holds or eases down to
 * the cruising speed of 10; behind it, the car is pulled up towards 20 until it catches up; a
 * boost lifts it to 20 at once. A collision signal during a boost freezes the speed for a set
 * time. The tests imitate a collision by lowering the real speed and, where the hold matters,
 * firing the inner event on the car.
 */
#include "game/car/player/PlayerCarInRaceForwardSpeedUpdater.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "engine/math/Mathf.h"
#include "game/car/player/PlayerCarAccelerationEffect.h"
#include "game/car/player/PlayerCarChasePositionEvaluate.h"
#include "game/car/player/PlayerCarForwardMovement.h"
#include "game/events/PlayerCarCollideEvents.h"
#include "tests/game/car/player/PlayerCarSpeedFixture.h"

namespace game::testing {
namespace {

class PlayerCarInRaceForwardSpeedUpdaterTest : public PlayerCarSpeedFixture {
protected:
    // A chase level's start: cruising speed at once, the chase point and the forward movement.
    PlayerCarInRaceForwardSpeedUpdater* StartRace(PlayerCarEntity* car, float speed = 10.0f) {
        // Both speeds are set before the updater is attached, so the first frame already runs at
        // the given speed instead of climbing from 0. The returned pointer is valid only while the
        // updater stays on the car.
        auto* updater = new PlayerCarInRaceForwardSpeedUpdater();
        updater->SetVirtualForwardSpeed(speed);
        updater->SetRealForwardSpeed(speed);
        car->AddComponent(updater);
        car->AddComponent(new PlayerCarChasePositionEvaluate());
        car->AddComponent(new PlayerCarForwardMovement());
        return updater;
    }
};

TEST_F(PlayerCarInRaceForwardSpeedUpdaterTest, CruisesLevelWithAChasePointRunningAtCruisingSpeed) {
    PlayerCarEntity* car = AddCar(3.0f);
    AddCamera(4.0f, 2.0f, 2.0f);
    PlayerCarInRaceForwardSpeedUpdater* updater = StartRace(car);
    auto* chase = Get<PlayerCarChasePositionEvaluate>(car);

    for (int frame = 1; frame <= 128; ++frame) {
        // The point's step is measured over one frame, 10 / 64 = 0.15625 units, so a drift shows
        // in the frame where it starts and not just in the total.
        const float before = chase->EvaluatePositionZ();
        Frame();
        ASSERT_FLOAT_EQ(chase->EvaluatePositionZ() - before, 10.0f * kFrame) << "frame " << frame;
        ASSERT_EQ(updater->RealForwardSpeed(), 10.0f);
        ASSERT_FLOAT_EQ(Z(car), chase->EvaluatePositionZ());
        ASSERT_FALSE(updater->InChaseStatus());
    }
    // 128 frames are 2 s, and 2 s at 10 units/s give the 20.
    EXPECT_FLOAT_EQ(Z(car), 3.0f + 20.0f);
}

// The state a collision leaves behind: the speed the car still has and how many units it stands
// behind the chase point.
struct BehindCase {
    const char* name;
    float speedAfterCollision;
    float distanceBehind;
};

class PlayerCarInRaceBehindTest : public PlayerCarInRaceForwardSpeedUpdaterTest,
                                  public ::testing::WithParamInterface<BehindCase> {};

TEST_P(PlayerCarInRaceBehindTest, ACarBehindThePointIsPulledUpAndSnapsToCruisingWhenItCatchesIt) {
    const BehindCase& behind = GetParam();
    PlayerCarEntity* car = AddCar();
    AddCamera(4.0f, 2.0f, 2.0f);
    PlayerCarInRaceForwardSpeedUpdater* updater = StartRace(car);
    auto* chase = Get<PlayerCarChasePositionEvaluate>(car);
    Frame();
    // The collision: slowed down and left behind the point.
    updater->SetRealForwardSpeed(behind.speedAfterCollision);
    car->CachedTransform()->SetPosition(
        engine::Vector3(0.0f, 0.0f, chase->EvaluatePositionZ() - behind.distanceBehind));

    int pulledFrames = 0;
    // The distance is tested before each frame, so every pass starts with the car still out of
    // tolerance and must end in chase status, including the pass that closes the gap.
    while (Z(car) < chase->EvaluatePositionZ() -
                        PlayerCarInRaceForwardSpeedUpdater::kChasePositionTolerance) {
        // 640 frames are 10 s, a limit that turns an endless chase into a failure.
        ASSERT_LT(pulledFrames, 640) << "never caught the chase point";
        const float speed = updater->RealForwardSpeed();
        Frame();
        ++pulledFrames;
        // The pull adds 20 / 64 = 0.3125 per frame and stops at 20. From 10 the first frame gives
        // 10.3125 and the top would take 32 frames; from 5 it would take 48.
        ASSERT_FLOAT_EQ(updater->RealForwardSpeed(),
                        engine::Mathf::MoveTowards(speed, 20.0f, 20.0f * kFrame));
        ASSERT_TRUE(updater->InChaseStatus());
        // The car may trail by 10 units at most. The movement holds it to where the point stood
        // before this frame's step, so after the frame the gap can be larger by that step, 10 /
        // 64.
        ASSERT_LE(chase->EvaluatePositionZ() - Z(car), 10.0f + 10.0f * kFrame);
    }
    // Without this, a car that started within tolerance would skip the loop and pass unchecked.
    EXPECT_GT(pulledFrames, 1);

    Frame();
    // The extra speed goes in a single frame here, unlike the gradual slowing of a car that was
    // never behind. The 32 frames that follow show that the chase does not start again.
    EXPECT_EQ(updater->RealForwardSpeed(), 10.0f);
    EXPECT_FALSE(updater->InChaseStatus());
    Frames(32);
    EXPECT_EQ(updater->RealForwardSpeed(), 10.0f);
}

INSTANTIATE_TEST_SUITE_P(Collisions, PlayerCarInRaceBehindTest,
                         ::testing::Values(BehindCase{"SlowedToCruisingThreeBehind", 10.0f, 3.0f},
                                           BehindCase{"HalvedEightBehind", 5.0f, 8.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerCarInRaceForwardSpeedUpdaterTest, AFasterCarLevelWithThePointSlowsToCruisingSpeed) {
    PlayerCarEntity* car = AddCar();
    PlayerCarInRaceForwardSpeedUpdater* updater = StartRace(car, 14.0f);
    for (int frame = 1; frame <= 32; ++frame) {
        Frame();
        // The excess falls by 10 / 64 = 0.15625 per frame: 10.09375 after frame 25, then held at
        // 10 from frame 26 on.
        ASSERT_FLOAT_EQ(updater->RealForwardSpeed(),
                        std::max(14.0f - 10.0f * kFrame * frame, 10.0f));
    }
    EXPECT_EQ(updater->RealForwardSpeed(), 10.0f);
}

// The args come from a factory called when the event is fired, so the parameter table holds no
// event object between tests.
struct CollisionSignal {
    const char* name;
    std::function<framework::GameEventArgs*()> create;
};

class PlayerCarInRaceCollisionTest : public PlayerCarInRaceForwardSpeedUpdaterTest,
                                     public ::testing::WithParamInterface<CollisionSignal> {};

TEST_P(PlayerCarInRaceCollisionTest, ACollisionDuringABoostHoldsItsSpeedForTheDisableTime) {
    // The collide settings are written out here because the loop below counts frames against the
    // 0.5 s hold.
    PlayerCarEntity* car = AddCar(0.0f, kSpeedProperty, R"(["@Boost/Left", "@Boost/Right"])",
                                  R"({"collideDisableSpeedUpTime": 0.5})");
    SetBoostLevels(10, 2, 5);
    PlayerCarInRaceForwardSpeedUpdater* updater = StartRace(car);
    PlayerCarAccelerationEffect::TryAddEffect(car);
    Frame();
    // A weight of 200 / 64 is capped at 1: the boost speed in the first boost frame.
    ASSERT_EQ(updater->RealForwardSpeed(), 20.0f);

    // What the collision handling does: lower the speed, then signal.
    updater->SetRealForwardSpeed(12.0f);
    car->FireComponentInnerEvent(nullptr, GetParam().create());
    // 32 frames make exactly 0.5 s, which is not yet past the hold.
    for (int frame = 1; frame <= 32; ++frame) {
        Frame();
        ASSERT_EQ(updater->RealForwardSpeed(), 12.0f) << "frame " << frame;
        ASSERT_TRUE(updater->ShouldSpeedUpDisabled());
    }
    // The frame that passes it ends the hold but leaves the speed; the next one boosts again.
    Frame();
    // This is frame 33 after the signal, 0.515625 s in. The updater still skips the boost in it,
    // so the return to 20 shows one frame later.
    EXPECT_FALSE(updater->ShouldSpeedUpDisabled());
    EXPECT_EQ(updater->RealForwardSpeed(), 12.0f);
    Frame();
    EXPECT_EQ(updater->RealForwardSpeed(), 20.0f);
    // The hold suspends the boost's speed without ending the boost, which is still running when
    // the hold is over.
    ASSERT_TRUE(Boosting(car));
}

// The signal counts only if a boost is active when it arrives. Here it comes first, so no hold is
// left waiting and the later boost reaches 20 in its first frame.
TEST_P(PlayerCarInRaceCollisionTest, ACollisionOutsideABoostDoesNotHoldALaterBoost) {
    PlayerCarEntity* car = AddCar();
    SetBoostLevels(10, 2, 5);
    PlayerCarInRaceForwardSpeedUpdater* updater = StartRace(car);
    Frame();
    updater->SetRealForwardSpeed(8.0f);
    car->FireComponentInnerEvent(nullptr, GetParam().create());
    Frame();
    EXPECT_FALSE(updater->ShouldSpeedUpDisabled());

    PlayerCarAccelerationEffect::TryAddEffect(car);
    Frame();
    EXPECT_EQ(updater->RealForwardSpeed(), 20.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Signals, PlayerCarInRaceCollisionTest,
    ::testing::Values(CollisionSignal{"RoadObstacle",
                                      [] { return OnCollideRoadObstacleInnerEventArgs::Create(); }},
                      CollisionSignal{
                          "OtherCar",
                          [] { return OnPlayerCollideOtherCarInnerEventArgs::Create(nullptr); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerCarInRaceForwardSpeedUpdaterTest, ListensToTheCollisionSignalsOnlyWhileAttached) {
    PlayerCarEntity* car = AddCar();
    PlayerCarInRaceForwardSpeedUpdater* updater = StartRace(car);
    const int obstacle = OnCollideRoadObstacleInnerEventArgs::UniqueId();
    const int otherCar = OnPlayerCollideOtherCarInnerEventArgs::UniqueId();
    // A count of exactly 1 means that nothing else on this car listens, so the zeros after removal
    // speak for the updater alone.
    EXPECT_EQ(car->InnerEventHandlerCount(obstacle), 1);
    EXPECT_EQ(car->InnerEventHandlerCount(otherCar), 1);

    car->RemoveComponent(updater);
    EXPECT_EQ(car->InnerEventHandlerCount(obstacle), 0);
    EXPECT_EQ(car->InnerEventHandlerCount(otherCar), 0);
    // With the updater gone, the signal must pass without reaching it; a subscription left behind
    // would call into a removed component. The updater pointer is not used after the removal.
    car->FireComponentInnerEvent(nullptr, OnCollideRoadObstacleInnerEventArgs::Create());
    Frame();
}

}  // namespace
}  // namespace game::testing
