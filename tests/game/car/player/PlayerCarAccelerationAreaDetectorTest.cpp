/*
 * Checks how the detector takes an acceleration strip under the player's car and whom it tells.
 * CarWithDetector hooks one counter to the car's inner event and another to the hub's global
 * event, so a taken strip shows in four ways: its object turns inactive, the boost runs and both
 * counts rise. The tests run whole frames, except the one for broken content, which calls the
 * detector's update directly.
 */
#include "game/car/player/PlayerCarAccelerationAreaDetector.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/physics/Physics.h"
#include "framework/event/EventComponent.h"
#include "game/car/player/PlayerCarForwardMovement.h"
#include "game/car/player/PlayerCarInRaceForwardSpeedUpdater.h"
#include "game/events/AccelerationAreaEvents.h"
#include "game/kernel/Framework.h"
#include "game/kernel/GameLogicException.h"
#include "tests/game/car/player/PlayerCarSpeedFixture.h"

namespace game::testing {
namespace {

class PlayerCarAccelerationAreaDetectorTest : public PlayerCarSpeedFixture {
protected:
    PlayerCarEntity* CarWithDetector(
        const std::string& speedUpFxs = R"(["@Boost/Left", "@Boost/Right"])") {
        PlayerCarEntity* car = AddCar(0.0f, kSpeedProperty, speedUpFxs);
        // These levels give a boost of 3 s, or 192 frames, so it is still running when the tests
        // look for it.
        SetBoostLevels(10, 2, 5);
        detector = new PlayerCarAccelerationAreaDetector();
        car->AddComponent(detector);
        inner.car = car;
        global.car = car;
        car->SubscribeEntityInnerEvent(OnCollideAccelerationAreaInnerEventArgs::UniqueId(),
                                       inner.Handler());
        Framework::EventComponent()->Subscribe(OnCollideAccelerationAreaGlobalEventArgs::UniqueId(),
                                               global.Handler());
        return car;
    }
    void TearDown() override {
        // The hub's handler leads to a counter owned by this fixture, so it is taken off before
        // the base tear-down and before the counter goes. The check covers a framework that has no
        // event component at this point.
        if (framework::EventComponent* hub = Framework::EventComponent()) {
            hub->Unsubscribe(OnCollideAccelerationAreaGlobalEventArgs::UniqueId(),
                             global.Handler());
        }
        PlayerCarSpeedFixture::TearDown();
    }

    PlayerCarAccelerationAreaDetector* detector = nullptr;
    EventCounter inner;
    EventCounter global;
};

TEST_F(PlayerCarAccelerationAreaDetectorTest, AStripUnderTheCarIsTakenOnceWithBothEvents) {
    PlayerCarEntity* car = CarWithDetector();
    // The strip begins half a unit behind the car's root, inside the body box, so the first frame
    // already meets it.
    const Strip strip = AddStrip(-0.5f);

    Frame();
    EXPECT_FALSE(strip.element->GetGameObject().ActiveSelf());
    EXPECT_TRUE(Boosting(car));
    EXPECT_EQ(inner.count, 1);
    // The boost is on before the car's own components hear of the strip.
    EXPECT_TRUE(inner.boostingAtLastEvent);
    EXPECT_EQ(global.count, 1);

    // The strip stays inactive while the car still stands on it, so neither count may rise again.
    Frames(30);
    EXPECT_EQ(inner.count, 1);
    EXPECT_EQ(global.count, 1);
}

TEST_F(PlayerCarAccelerationAreaDetectorTest, ADrivingCarTakesAStripWhenItsBodyReachesIt) {
    PlayerCarEntity* car = CarWithDetector();
    auto* updater = new PlayerCarInRaceForwardSpeedUpdater();
    updater->SetRealForwardSpeed(10.0f);
    car->AddComponent(updater);
    car->AddComponent(new PlayerCarForwardMovement());
    AddStrip(8.0f);

    // The detector runs before the movement, so it sees where the car stood at the end of the
    // last frame.
    float seen = Z(car);
    int frames = 0;
    while (inner.count == 0) {
        // The front starts 5.9 short of the strip, about 38 frames at 10/64 a frame. The limit
        // turns a missed strip into a failure instead of an endless loop.
        ASSERT_LT(frames, 128) << "the strip was never taken";
        // The position is read before the frame runs; read afterwards it would include a move the
        // detector had not seen.
        seen = Z(car);
        Frame();
        ++frames;
    }
    // The body box reaches 2.1 ahead of the root; touching counts.
    const float frontWhenTaken = seen + 2.1f;
    // The two bounds leave a window of one frame's travel, 10/64 or about 0.156, so the strip has
    // to be taken in the first frame that touches it. The 1e-4 absorbs rounding.
    EXPECT_GE(frontWhenTaken, 8.0f - engine::Physics::kTouchTolerance - 1e-4f);
    EXPECT_LT(frontWhenTaken, 8.0f - engine::Physics::kTouchTolerance + 10.0f * kFrame);
    EXPECT_TRUE(Boosting(car));
}

TEST_F(PlayerCarAccelerationAreaDetectorTest, BoxesOnOtherLayersAreNoStrips) {
    PlayerCarEntity* car = CarWithDetector();
    const Strip strip = AddStrip(-0.5f);
    // Only the layer differs from the strip that is taken in the first test, so the layer alone
    // decides here.
    strip.collider->GetGameObject().SetLayer(GameLayer::Default);
    Frames(3);
    EXPECT_TRUE(strip.element->GetGameObject().ActiveSelf());
    EXPECT_FALSE(Boosting(car));
    EXPECT_EQ(inner.count, 0);
}

TEST_F(PlayerCarAccelerationAreaDetectorTest, ABrokenStripEffectStillConsumesTheStrip) {
    // A missing entry in the car's speed-up effects: no boost, but the strip is used up and
    // told about as usual.
    PlayerCarEntity* car = CarWithDetector(R"(["@Boost/Left", null])");
    const Strip strip = AddStrip(-0.5f);
    Frame();
    EXPECT_FALSE(strip.element->GetGameObject().ActiveSelf());
    EXPECT_FALSE(Boosting(car));
    // The left effect is a valid entry, yet it must not play either: one missing entry keeps the
    // whole list from starting.
    EXPECT_FALSE(Fx(car, "Boost/Left")->IsEmitting());
    EXPECT_EQ(inner.count, 1);
    EXPECT_EQ(global.count, 1);
}

// The two flags go to AddStrip: whether the collider gets its link component, and whether that
// link gets its owner. The message is the exact text of the exception.
struct BrokenStrip {
    const char* name;
    bool link;
    bool owner;
    const char* message;
};

class PlayerCarBrokenStripTest : public PlayerCarAccelerationAreaDetectorTest,
                                 public ::testing::WithParamInterface<BrokenStrip> {};

TEST_P(PlayerCarBrokenStripTest, AStripColliderWithoutItsLinkOrOwnerIsAContentError) {
    const BrokenStrip& broken = GetParam();
    PlayerCarEntity* car = CarWithDetector();
    const Strip strip = AddStrip(-0.5f, 1.0f, broken.link, broken.owner);
    try {
        // Called directly so that the exception arrives here, where its text can be compared.
        detector->OnEntityUpdate(kFrame, kFrame);
        // FAIL returns from the test, so the checks after the catch block run only when the error
        // was thrown.
        FAIL() << "no error";
    } catch (const GameLogicException& error) {
        EXPECT_STREQ(error.what(), broken.message);
    }
    // The error comes before anything is consumed: the strip stays active, no boost starts and no
    // event goes out.
    EXPECT_TRUE(strip.element->GetGameObject().ActiveSelf());
    EXPECT_FALSE(Boosting(car));
    EXPECT_EQ(inner.count, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Content, PlayerCarBrokenStripTest,
    ::testing::Values(BrokenStrip{"NoLink", false, false,
                                  "碰撞体StripArea没有添加组件AccelerationAreaElementColliderLink"},
                      BrokenStrip{"NoOwner", true, false, "加速区域碰撞体StripArea没有配置Owner"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game::testing
