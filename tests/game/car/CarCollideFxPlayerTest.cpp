/*
 * Checks the component that plays a car's collision burst. It listens to two events inside the
 * car, contact with an obstacle and contact with another car, moves the burst to the contact point
 * and plays it together with its child effects. The remaining tests cover the ends of its life: a
 * car that has no burst, removal of the component, and destruction of the whole car.
 */
#include "game/car/CarCollideFxPlayer.h"

#include <gtest/gtest.h>

#include "engine/particles/ParticleSystem.h"
#include "game/car/CarStaticObstacleCollideDetector.h"
#include "game/car/player/PlayerCarCollideOtherCarHandle.h"
#include "game/events/PlayerCarCollideEvents.h"
#include "tests/engine/math/MathTestHelpers.h"
#include "tests/game/car/CarProbeFixture.h"

namespace game::testing {
namespace {

using engine::testing::VectorsNear;

class CarCollideFxPlayerTest : public CarProbeFixture {
protected:
    // Adds the player last, because it looks for the burst when it is attached; with withBurst
    // false it drops out again at once.
    PlayerCarEntity* CarWithPlayer(bool withBurst = true) {
        PlayerCarEntity* car = AddCar(0.0f, 0.0f, withBurst);
        car->AddComponent(new CarCollideFxPlayer());
        return car;
    }
    // Finds the child effect under the burst. It dereferences the burst and the child without a
    // check, so it may be used only on a car made with a burst.
    static engine::ParticleSystem* Spark(const PlayerCarEntity* car) {
        return car->CollideFx()
            ->GetTransform()
            .Find("Spark")
            ->GetGameObject()
            .GetComponent<engine::ParticleSystem>();
    }
    // Fires the car contact event with a handle that has probed nothing: its contact point is
    // the origin. (A real ram is in the handle's own tests.)
    void HitOtherCar(PlayerCarEntity* car) {
        car->FireComponentInnerEvent(nullptr,
                                     OnPlayerCollideOtherCarInnerEventArgs::Create(&handle));
    }

    // The event carries a pointer to this handle. As a fixture member it stays alive through the
    // whole test.
    PlayerCarCollideOtherCarHandle handle;
};

TEST_F(CarCollideFxPlayerTest, AnObstacleContactPlaysTheBurstAtTheContactPoint) {
    PlayerCarEntity* car = CarWithPlayer();
    auto* detector = new CarStaticObstacleCollideDetector();
    car->AddComponent(detector);
    AddBox("Obstacle", GameLayer::StaticRoadObstacle, {1.4f, 0.7f, 0.4f}, {1, 1.4f, 1.2f});
    ASSERT_FALSE(car->CollideFx()->IsPlaying());

    // A single frame has to be enough for the detector to find the box, fire its event and have
    // the player act on it.
    Frames(1);
    engine::Vector3 point;
    engine::Vector3 normal;
    // The expected point comes from the detector itself, so the test does not depend on where
    // exactly the probe meets the box.
    ASSERT_TRUE(detector->GetCollideInfo(point, normal));
    EXPECT_TRUE(VectorsNear(car->CollideFx()->GetTransform().Position(), point));
    EXPECT_TRUE(car->CollideFx()->IsPlaying());
    EXPECT_TRUE(Spark(car)->IsPlaying());
}

TEST_F(CarCollideFxPlayerTest, ACarContactPlaysTheBurstWhereTheHandleSays) {
    PlayerCarEntity* car = CarWithPlayer();
    // The handle's contact point is the origin, so the burst is first moved away; otherwise a
    // player that never moved it could pass.
    car->CollideFx()->GetTransform().SetPosition(engine::Vector3(3.0f, 1.0f, 5.0f));
    ASSERT_FALSE(car->CollideFx()->IsPlaying());
    HitOtherCar(car);
    EXPECT_TRUE(VectorsNear(car->CollideFx()->GetTransform().Position(), handle.CollidePoint()));
    EXPECT_TRUE(car->CollideFx()->IsPlaying());
    EXPECT_TRUE(Spark(car)->IsPlaying());
}

TEST_F(CarCollideFxPlayerTest, ACarWithoutABurstDropsThePlayer) {
    PlayerCarEntity* car = CarWithPlayer(false);
    EXPECT_FALSE(car->ContainComponent(CarCollideFxPlayer::UniqueId()));
    // The player must leave no handlers behind when it drops out while attaching.
    EXPECT_EQ(car->InnerEventHandlerCount(OnObstacleCollideInnerEventArgs::UniqueId()), 0);
    EXPECT_EQ(car->InnerEventHandlerCount(OnPlayerCollideOtherCarInnerEventArgs::UniqueId()), 0);
    // The id is free again.
    auto* again = new CarCollideFxPlayer();
    car->AddComponent(again);
    EXPECT_FALSE(car->ContainComponent(CarCollideFxPlayer::UniqueId()));
}

TEST_F(CarCollideFxPlayerTest, DetachingStopsAndClearsTheBurstAndStopsListening) {
    PlayerCarEntity* car = CarWithPlayer();
    HitOtherCar(car);
    // Puts live particles into both systems. Without them the counts of 0 below would not tell
    // clearing from merely stopping.
    car->CollideFx()->Emit(3);
    Spark(car)->Emit(3);
    ASSERT_TRUE(car->CollideFx()->IsPlaying());

    car->RemoveComponent(CarCollideFxPlayer::UniqueId());
    EXPECT_FALSE(car->CollideFx()->IsPlaying());
    EXPECT_FALSE(Spark(car)->IsPlaying());
    EXPECT_EQ(car->CollideFx()->ParticleCount(), 0);
    EXPECT_EQ(Spark(car)->ParticleCount(), 0);
    EXPECT_EQ(car->InnerEventHandlerCount(OnObstacleCollideInnerEventArgs::UniqueId()), 0);
    EXPECT_EQ(car->InnerEventHandlerCount(OnPlayerCollideOtherCarInnerEventArgs::UniqueId()), 0);

    // Sends the event once more after the removal: nobody listens, so the burst stays stopped.
    HitOtherCar(car);
    EXPECT_FALSE(car->CollideFx()->IsPlaying());
}

TEST_F(CarCollideFxPlayerTest, ADestroyedCarLetsThePlayerGoWithoutTouchingTheGoneBurst) {
    PlayerCarEntity* car = CarWithPlayer();
    HitOtherCar(car);
    engine::GameObject::Destroy(&car->GetGameObject());
    // Destruction is deferred, so the teardown takes place within this frame. The burst belongs to
    // the car's own objects and may go before the player is detached.
    EXPECT_NO_THROW(Frames(1));
}

}  // namespace
}  // namespace game::testing
