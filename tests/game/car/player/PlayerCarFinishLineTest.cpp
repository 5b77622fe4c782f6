#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "framework/event/EventComponent.h"
#include "game/camera/CameraAfterFinishLineForwardFollowHandler.h"
#include "game/car/CarSideMovement.h"
#include "game/car/player/PlayerCarAfterFinishLineSpeedUpdater.h"
#include "game/car/player/PlayerCarFinishLineDetector.h"
#include "game/car/player/PlayerCarForwardMovement.h"
#include "game/car/player/PlayerCarReachFinishLineHandler.h"
#include "game/events/OnPlayerReachFinishLineEventArgs.h"
#include "game/kernel/Framework.h"
#include "tests/game/car/player/PlayerCarCollisionFixture.h"

namespace game::testing {
namespace {

class PlayerCarFinishLineTest : public PlayerCarCollisionFixture {
protected:
    // The finish line: a trigger box across the road on its own layer, its near face at z.
    static void AddFinishLine(float z) {
        engine::GameObject* line = engine::GameObject::Create("FinishLine");
        line->SetLayer(GameLayer::FinishLine);
        line->GetTransform().SetPosition(engine::Vector3(0.0f, 2.0f, z + 1.0f));
        auto* box = line->AddComponent<engine::BoxCollider>();
        box->SetSize(engine::Vector3(22.0f, 4.0f, 2.0f));
        box->SetIsTrigger(true);
    }

    // The player at speed 15 with the driving parts the handler strips, the chase point
    // included, and the finish detector; the level camera too.
    PlayerCarEntity* AddRacingPlayer() {
        PlayerCarEntity* car = AddPlayer(15.0f);
        car->AddComponent(new PlayerCarForwardMovement());
        car->AddComponent(new CarSideMovement());
        car->AddComponent(new PlayerCarChasePositionEvaluate());
        car->AddComponent(new PlayerCarFinishLineDetector());
        AddCamera(4.0f, 2.0f, 2.0f);
        if (auto* hub = Framework::EventComponent()) {
            hub->Subscribe(OnPlayerReachFinishLineEventArgs::UniqueId(), finishes.Handler());
        }
        return car;
    }

    EventCounter finishes;
};

TEST_F(PlayerCarFinishLineTest, CrossingTheLineBrakesTheCarToAStopAndStripsItsDriving) {
    PlayerCarEntity* car = AddRacingPlayer();
    // The body's nose is 2.1 ahead of the root, already over the line.
    AddFinishLine(2.0f);
    Frame();
    // In the same frame: the brake carries the speed over, steering and the chase point go,
    // the detector takes itself off and the camera follows the braking car.
    auto* brake = dynamic_cast<PlayerCarAfterFinishLineSpeedUpdater*>(Updater(car));
    ASSERT_NE(brake, nullptr);
    EXPECT_NEAR(brake->RealForwardSpeed(), 15.0f, 15.0f / 2.0f * kFrame + 1e-4f);
    EXPECT_FLOAT_EQ(brake->DecelerateSpeed(), 15.0f / 2.0f) << "from 15 to 0 in the 2 s";
    EXPECT_EQ(Input(car), nullptr);
    EXPECT_EQ(Get<PlayerCarChasePositionEvaluate>(car), nullptr);
    EXPECT_EQ(Get<PlayerCarFinishLineDetector>(car), nullptr);
    EXPECT_NE(Get<PlayerCarReachFinishLineHandler>(car), nullptr);
    EXPECT_NE(cameras->CurrentCamera()->GetComponent<CameraAfterFinishLineForwardFollowHandler>(
                  CameraAfterFinishLineForwardFollowHandler::UniqueId()),
              nullptr);
    // The hub's dispatch of that frame told the game once.
    EXPECT_EQ(finishes.count, 1);

    // Standing after the 2 s: the updater, the side movement and the handler are gone; the
    // line still overlapping fires nothing more.
    Frames(2 * 64);
    EXPECT_EQ(Updater(car), nullptr);
    EXPECT_EQ(Get<CarSideMovement>(car), nullptr);
    EXPECT_EQ(Get<PlayerCarReachFinishLineHandler>(car), nullptr);
    EXPECT_EQ(finishes.count, 1);
    const float stoppedAt = Z(car);
    Frames(10);
    EXPECT_EQ(Z(car), stoppedAt);
}

TEST_F(PlayerCarFinishLineTest, NothingHappensBeforeTheLine) {
    PlayerCarEntity* car = AddRacingPlayer();
    AddFinishLine(60.0f);
    Frames(64);  // 15 units in a second: the nose is at about 17
    EXPECT_NE(Get<PlayerCarFinishLineDetector>(car), nullptr);
    EXPECT_EQ(Get<PlayerCarReachFinishLineHandler>(car), nullptr);
    EXPECT_EQ(finishes.count, 0);
    Frames(3 * 64);  // by now the nose is past 57
    EXPECT_EQ(finishes.count, 1);
}

TEST_F(PlayerCarFinishLineTest, ACarWithoutASpeedUpdaterStillStopsCleanly) {
    PlayerCarEntity* car = AddRacingPlayer();
    car->RemoveComponent(PlayerCarForwardSpeedUpdater::UniqueId());
    AddFinishLine(2.0f);
    Frame();
    // A brake from standstill: the car stands at once, so the handler's first update, in the
    // same frame, strips it all.
    EXPECT_EQ(Updater(car), nullptr);
    EXPECT_EQ(Get<CarSideMovement>(car), nullptr);
    EXPECT_EQ(Get<PlayerCarReachFinishLineHandler>(car), nullptr);
    EXPECT_EQ(finishes.count, 1);
}

}  // namespace
}  // namespace game::testing
