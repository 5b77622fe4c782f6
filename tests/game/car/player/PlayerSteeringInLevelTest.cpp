#include <gtest/gtest.h>

#include <algorithm>

#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/scene/Transform.h"
#include "engine/ui/PointerEventData.h"
#include "framework/event/EventComponent.h"
#include "game/car/CarSideMovement.h"
#include "game/car/CarSteerAngleControl.h"
#include "game/car/CarVelocityMeter.h"
#include "game/car/player/CarPlayerControlInput.h"
#include "game/car/player/PlayerCarPreventOutOfRoad.h"
#include "game/events/PlayerTouchEvents.h"
#include "tests/engine/math/MathTestHelpers.h"
#include "tests/game/road/LevelFixture.h"

namespace game::testing {
namespace {

class PlayerSteeringInLevelTest : public LevelFixture {
protected:
    // The level's own player car with the shipped settings (drag distance 100, road 20
    // wide) and the steering part of the race start's components, in the race start's order.
    void SetUp() override {
        LevelFixture::SetUp();
        car = AddPlayerCarAt(30.0f);
        ASSERT_NE(car, nullptr);
        meter = new CarVelocityMeter();
        car->AddComponent(meter);
        car->AddComponent(new CarSideMovement());
        steer = new CarSteerAngleControl();
        car->AddComponent(steer);
        input = new CarPlayerControlInput();
        car->AddComponent(input);
        car->AddComponent(new PlayerCarPreventOutOfRoad());
        finger.pointerId = 1;
        finger.position = engine::Vector2(0.0f, 100.0f);
    }

    // Queued like the control panel's events; the hub delivers them at the end of the next
    // frame's update, after the car has updated.
    template <typename Event>
    void Fire() {
        Framework::EventComponent()->Fire(nullptr, Event::Create(&finger, kPanel));
    }
    float X() const { return car->GetTransform().Position().x; }

    static constexpr engine::Vector2 kPanel{540.0f, 300.0f};
    PlayerCarEntity* car = nullptr;
    CarVelocityMeter* meter = nullptr;
    CarSteerAngleControl* steer = nullptr;
    CarPlayerControlInput* input = nullptr;
    engine::PointerEventData finger;
};

TEST_F(PlayerSteeringInLevelTest, AFullWidthDragTakesTheCarToTheRoadsEdgeAndStraightensIt) {
    Fire<OnPlayerTouchDownEventArgs>();
    RunFrame();
    // The event system moves the pointer's record before the frame's updates; the panel's
    // drag event only arrives at the end of the frame, after the car has sampled the record.
    finger.position.x = kPanel.x;
    Fire<OnPlayerDraggingEventArgs>();
    RunFrame();
    // 100 units to the right, clamped to the road's half width in the same frame.
    EXPECT_EQ(input->ControlPositionX(), 10.0f);
    Fire<OnPlayerTouchUpEventArgs>();

    float largestYaw = 0.0f;
    for (int i = 0; i < 120 && X() != 10.0f; ++i) {
        RunFrame();
        EXPECT_GE(meter->Velocity().x, 0.0f);
        largestYaw = std::max(largestYaw, steer->SteerAngle());
    }
    EXPECT_EQ(X(), 10.0f);
    EXPECT_GT(largestYaw, 20.0f);
    EXPECT_LE(largestYaw, 45.0f);
    for (int i = 0; i < 60; ++i) {
        RunFrame();
    }
    EXPECT_EQ(input->ControlPositionX(), 10.0f);
    EXPECT_EQ(X(), 10.0f);
    EXPECT_EQ(steer->SteerAngle(), 0.0f);
    EXPECT_TRUE(
        engine::testing::RotationsNear(car->BodyRoot()->LocalRotation(), engine::Quat::Identity()));
}

// The release is delivered after the car's update, so a flick that ends within one frame
// still steers by the distance the finger went.
TEST_F(PlayerSteeringInLevelTest, ADragReleasedWithinOneFrameStillCounts) {
    Fire<OnPlayerTouchDownEventArgs>();
    RunFrame();
    finger.position.x = 27.0f;
    Fire<OnPlayerDraggingEventArgs>();
    Fire<OnPlayerTouchUpEventArgs>();
    RunFrame();
    EXPECT_FLOAT_EQ(input->ControlPositionX(), 5.0f);

    finger.position.x = 300.0f;
    RunFrame();
    EXPECT_FLOAT_EQ(input->ControlPositionX(), 5.0f);
    EXPECT_GT(X(), 0.0f);
}

}  // namespace
}  // namespace game::testing
