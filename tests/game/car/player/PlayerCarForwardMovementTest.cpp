#include "game/car/player/PlayerCarForwardMovement.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "game/car/player/PlayerCarChasePositionEvaluate.h"
#include "tests/game/car/player/PlayerCarSpeedFixture.h"

namespace game::testing {
namespace {

using PlayerCarForwardMovementTest = PlayerCarSpeedFixture;

TEST_F(PlayerCarForwardMovementTest, WithoutASpeedUpdaterTheCarStaysPut) {
    PlayerCarEntity* car = AddCar(4.0f);
    car->AddComponent(new PlayerCarForwardMovement());
    Frames(10);
    EXPECT_EQ(car->CachedTransform()->Position(), engine::Vector3(0.0f, 0.0f, 4.0f));
}

TEST_F(PlayerCarForwardMovementTest, MovesAlongWorldZAtTheRealSpeedKeepingXAndY) {
    PlayerCarEntity* car = AddCar();
    car->CachedTransform()->SetPosition(engine::Vector3(1.5f, 0.25f, 2.0f));
    // The root's own heading does not matter: forward is the world's +Z.
    car->CachedTransform()->SetEulerAngles(engine::Vector3(0.0f, 30.0f, 0.0f));
    car->AddComponent(new FixedSpeedUpdater(8.0f));
    car->AddComponent(new PlayerCarForwardMovement());
    Frames(64);
    const engine::Vector3 position = car->CachedTransform()->Position();
    EXPECT_FLOAT_EQ(position.x, 1.5f);
    EXPECT_FLOAT_EQ(position.y, 0.25f);
    EXPECT_FLOAT_EQ(position.z, 10.0f);
}

TEST_F(PlayerCarForwardMovementTest, AStandingCarIsKeptExactlyTheMaximumDistanceBehindThePoint) {
    PlayerCarEntity* car = AddCar(0.0f);
    AddCamera(4.0f, 2.0f, 2.0f);
    car->AddComponent(new FixedSpeedUpdater(0.0f));
    auto* chase = new PlayerCarChasePositionEvaluate();
    car->AddComponent(chase);
    car->AddComponent(new PlayerCarForwardMovement());

    bool pushed = false;
    for (int frame = 1; frame <= 192; ++frame) {
        // The movement runs before the point moves on, so it holds the car to where the point
        // stood at the end of the last frame.
        const float floor = chase->EvaluatePositionZ() - 10.0f;
        const float before = Z(car);
        Frame();
        ASSERT_EQ(Z(car), std::max(before, floor)) << "frame " << frame;
        pushed = pushed || Z(car) > 0.0f;
    }
    EXPECT_TRUE(pushed);
    // 3 s at 10 units/s, less the 10 allowed.
    EXPECT_FLOAT_EQ(Z(car), 30.0f - 10.0f * kFrame - 10.0f);
}

TEST_F(PlayerCarForwardMovementTest, AFastCarMayRunAsFarAheadOfThePointAsItLikes) {
    PlayerCarEntity* car = AddCar(0.0f);
    car->AddComponent(new FixedSpeedUpdater(30.0f));
    car->AddComponent(new PlayerCarChasePositionEvaluate());
    car->AddComponent(new PlayerCarForwardMovement());
    Frames(64);
    EXPECT_FLOAT_EQ(Z(car), 30.0f);
}

}  // namespace
}  // namespace game::testing
