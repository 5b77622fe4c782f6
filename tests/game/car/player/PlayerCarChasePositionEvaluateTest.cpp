/*
 * Checks the chase point, a z position that follows the car at a speed of its own and with a
 * limited lag. Chase gives the car a fixed speed, so that only the point's behaviour is in
 * question. The point cruises at 10, speeds up while the car is ahead and is held to a maximum
 * distance behind it, which a strip can widen. Where a test adds a camera, the camera supplies
 * that distance and the speed-up.
 */
#include "game/car/player/PlayerCarChasePositionEvaluate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/math/Mathf.h"
#include "game/car/player/PlayerCarForwardMovement.h"
#include "game/events/AccelerationAreaEvents.h"
#include "tests/game/car/player/PlayerCarSpeedFixture.h"

namespace game::testing {
namespace {

class PlayerCarChasePositionEvaluateTest : public PlayerCarSpeedFixture {
protected:
    // The car at a fixed speed with its chase point and the forward movement.
    PlayerCarChasePositionEvaluate* Chase(PlayerCarEntity* car, float speed) {
        car->AddComponent(new FixedSpeedUpdater(speed));
        auto* chase = new PlayerCarChasePositionEvaluate();
        car->AddComponent(chase);
        car->AddComponent(new PlayerCarForwardMovement());
        return chase;
    }
    // Shifts the car without running a frame, so the point stays where it was and only the gap
    // changes.
    static void MoveCarBy(PlayerCarEntity* car, float dz) {
        car->CachedTransform()->SetPosition(engine::Vector3(0.0f, 0.0f, Z(car) + dz));
    }
};

TEST_F(PlayerCarChasePositionEvaluateTest, StartsAtTheCarWithTheCamerasLagAndCruisingSpeed) {
    PlayerCarEntity* car = AddCar(7.5f);
    // The camera comes before the chase component, because its lag of 6 is expected right after
    // attaching, with no frame in between.
    AddCamera(6.0f, 2.0f, 2.0f);
    PlayerCarChasePositionEvaluate* chase = Chase(car, 0.0f);
    EXPECT_EQ(chase->EvaluatePositionZ(), 7.5f);
    EXPECT_EQ(chase->SpeedUpMaxDistanceAwayFromCar(), 6.0f);
    // The car stands still here, so the point's cruising speed does not come from the car's
    // current speed.
    EXPECT_EQ(chase->ChasePointSpeed(), 10.0f);
}

TEST_F(PlayerCarChasePositionEvaluateTest, WithoutALevelCameraTheFollowDefaultsStandIn) {
    PlayerCarEntity* car = AddCar();
    PlayerCarChasePositionEvaluate* chase = Chase(car, 10.0f);
    // Compared with a default-built property and not a number, so the test still holds when the
    // defaults change.
    EXPECT_EQ(chase->SpeedUpMaxDistanceAwayFromCar(),
              CameraNormalFollowProperty().SpeedUpCarMaxDistanceFromCurrentPosition());
}

TEST_F(PlayerCarChasePositionEvaluateTest, APointBehindTheCarSpeedsUpUntilLevelThenCruisesAgain) {
    PlayerCarEntity* car = AddCar();
    // A lag of 4, then 2 on top of the cruising 10 for a top speed of 12, gained at 8 per second.
    AddCamera(4.0f, 2.0f, 8.0f);
    PlayerCarChasePositionEvaluate* chase = Chase(car, 10.0f);
    Frame();
    // A gap of 3 stays under the lag of 4, so the point has to close it by its own speed and is
    // not pulled along by the limit.
    MoveCarBy(car, 3.0f);

    int frames = 0;
    float lastSpeed = chase->ChasePointSpeed();
    while (Z(car) - chase->EvaluatePositionZ() > PlayerCarChasePositionEvaluate::kAheadTolerance) {
        ASSERT_LT(frames, 640) << "the point never caught up";
        Frame();
        ++frames;
        // In the frame that closes the gap the speed drops straight back to 10, so the ramp is
        // checked only while the car is still ahead.
        if (Z(car) - chase->EvaluatePositionZ() > PlayerCarChasePositionEvaluate::kAheadTolerance) {
            ASSERT_FLOAT_EQ(chase->ChasePointSpeed(),
                            engine::Mathf::MoveTowards(lastSpeed, 12.0f, 8.0f * kFrame));
        }
        lastSpeed = chase->ChasePointSpeed();
    }
    EXPECT_EQ(chase->ChasePointSpeed(), 10.0f);
    // From 10 to 12 at 8/64 = 0.125 a frame takes 16 frames.
    EXPECT_GT(frames, 16);  // it had time to reach its top speed of 12
}

TEST_F(PlayerCarChasePositionEvaluateTest, ThePointNeverLagsMoreThanItsDistanceBehindAFastCar) {
    PlayerCarEntity* car = AddCar();
    AddCamera(4.0f, 2.0f, 2.0f);
    PlayerCarChasePositionEvaluate* chase = Chase(car, 20.0f);
    // The car at 20 outruns a point that reaches 12 at best, so the gap of 4 is full in under half
    // a second. The rest of the 2 s shows the limit holding.
    for (int frame = 1; frame <= 128; ++frame) {
        Frame();
        ASSERT_LE(Z(car) - chase->EvaluatePositionZ(), 4.0f + 1e-4f) << "frame " << frame;
    }
    EXPECT_NEAR(Z(car) - chase->EvaluatePositionZ(), 4.0f, 1e-4f);
}

struct StripCase {
    const char* name;
    // The car's lead on the point when it takes the strip; negative is behind.
    float lead;
    // The camera's lag of 4 plus the car's lead, or 4 alone when the car is behind the point.
    float lagAfterStrip;
};

class PlayerCarChaseStripTest : public PlayerCarChasePositionEvaluateTest,
                                public ::testing::WithParamInterface<StripCase> {};

TEST_P(PlayerCarChaseStripTest, AStripWidensTheLagByTheCarsLeadUntilTheNextStrip) {
    PlayerCarEntity* car = AddCar();
    AddCamera(4.0f, 2.0f, 2.0f);
    PlayerCarChasePositionEvaluate* chase = Chase(car, 0.0f);
    Frame();
    // The lead counts from the point and not from the car. After the first frame the point is at
    // 10/64 and the car at 0, so a lead of 3 moves the car by 3.156.
    MoveCarBy(car, GetParam().lead + (chase->EvaluatePositionZ() - Z(car)));
    // Known position after this frame: the point runs on by 10 / 64, the car stands.
    const float pointAfterFrame = chase->EvaluatePositionZ() + 10.0f * kFrame;

    // The event is fired before the frame, but the lead is taken after the point has moved in it:
    // 3 - 0.156 + 4 gives a lag of about 6.844.
    car->FireComponentInnerEvent(nullptr, OnCollideAccelerationAreaInnerEventArgs::Create());
    Frame();

    // The point still covers this frame at 10, even with the car ahead; a speed-up shows only in
    // later frames.
    EXPECT_FLOAT_EQ(chase->EvaluatePositionZ(), pointAfterFrame);
    EXPECT_FLOAT_EQ(chase->SpeedUpMaxDistanceAwayFromCar(), GetParam().lagAfterStrip);
    // The point keeps moving and the gap changes, yet the widened lag must stay as the strip set
    // it.
    Frames(8);
    EXPECT_FLOAT_EQ(chase->SpeedUpMaxDistanceAwayFromCar(), GetParam().lagAfterStrip);
}

INSTANTIATE_TEST_SUITE_P(Leads, PlayerCarChaseStripTest,
                         // Lead 3 at the strip is 3 - 10/64 once the point has run its frame.
                         ::testing::Values(StripCase{"Ahead", 3.0f,
                                                     3.0f - 10.0f * (1.0f / 64.0f) + 4.0f},
                                           StripCase{"Behind", -2.0f, 4.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerCarChasePositionEvaluateTest, ListensForStripsOnlyWhileAttached) {
    PlayerCarEntity* car = AddCar();
    PlayerCarChasePositionEvaluate* chase = Chase(car, 10.0f);
    const int strip = OnCollideAccelerationAreaInnerEventArgs::UniqueId();
    EXPECT_EQ(car->InnerEventHandlerCount(strip), 1);
    car->RemoveComponent(chase);
    // A handler left behind would still be called for a component that is no longer on the car.
    EXPECT_EQ(car->InnerEventHandlerCount(strip), 0);
}

}  // namespace
}  // namespace game::testing
