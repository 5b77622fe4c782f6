#include "game/car/CarCollideFxPlayer.h"

#include <gtest/gtest.h>

#include "engine/particles/ParticleSystem.h"
#include "game/car/CarStaticObstacleCollideDetector.h"
#include "game/events/PlayerCarCollideEvents.h"
#include "tests/engine/math/MathTestHelpers.h"
#include "tests/game/car/CarProbeFixture.h"

namespace game::testing {
namespace {

using engine::testing::VectorsNear;

// Stands in for the collide handle's own accessor: answers a fixed point for the one handle
// it expects, which it never reads.
const PlayerCarCollideOtherCarHandle* expectedHandle = nullptr;
int pointRequests = 0;
engine::Vector3 FixedCarContactPoint(const PlayerCarCollideOtherCarHandle* handle) {
    ++pointRequests;
    EXPECT_EQ(handle, expectedHandle);
    return engine::Vector3(3.0f, 1.0f, 5.0f);
}

class CarCollideFxPlayerTest : public CarProbeFixture {
protected:
    void TearDown() override {
        CarCollideFxPlayer::SetOtherCarCollidePointSource(nullptr);
        expectedHandle = nullptr;
        pointRequests = 0;
        CarProbeFixture::TearDown();
    }

    PlayerCarEntity* CarWithPlayer(bool withBurst = true) {
        PlayerCarEntity* car = AddCar(0.0f, 0.0f, withBurst);
        car->AddComponent(new CarCollideFxPlayer());
        return car;
    }
    static engine::ParticleSystem* Spark(const PlayerCarEntity* car) {
        return car->CollideFx()
            ->GetTransform()
            .Find("Spark")
            ->GetGameObject()
            .GetComponent<engine::ParticleSystem>();
    }
    // Fires the car contact event with a handle that only the installed source looks at.
    void HitOtherCar(PlayerCarEntity* car) {
        expectedHandle = reinterpret_cast<const PlayerCarCollideOtherCarHandle*>(&handleStandIn);
        car->FireComponentInnerEvent(
            nullptr, OnPlayerCollideOtherCarInnerEventArgs::Create(
                         const_cast<PlayerCarCollideOtherCarHandle*>(expectedHandle)));
    }

    int handleStandIn = 0;
};

TEST_F(CarCollideFxPlayerTest, AnObstacleContactPlaysTheBurstAtTheContactPoint) {
    PlayerCarEntity* car = CarWithPlayer();
    auto* detector = new CarStaticObstacleCollideDetector();
    car->AddComponent(detector);
    AddBox("Obstacle", GameLayer::StaticRoadObstacle, {1.4f, 0.7f, 0.4f}, {1, 1.4f, 1.2f});
    ASSERT_FALSE(car->CollideFx()->IsPlaying());

    Frames(1);
    engine::Vector3 point;
    engine::Vector3 normal;
    ASSERT_TRUE(detector->GetCollideInfo(point, normal));
    EXPECT_TRUE(VectorsNear(car->CollideFx()->GetTransform().Position(), point));
    EXPECT_TRUE(car->CollideFx()->IsPlaying());
    EXPECT_TRUE(Spark(car)->IsPlaying());
}

TEST_F(CarCollideFxPlayerTest, ACarContactPlaysTheBurstWhereTheHandleSays) {
    PlayerCarEntity* car = CarWithPlayer();
    const engine::Vector3 before = car->CollideFx()->GetTransform().Position();
    // Nothing to read the point with yet: no burst.
    HitOtherCar(car);
    EXPECT_FALSE(car->CollideFx()->IsPlaying());
    EXPECT_EQ(car->CollideFx()->GetTransform().Position(), before);

    CarCollideFxPlayer::SetOtherCarCollidePointSource(&FixedCarContactPoint);
    HitOtherCar(car);
    EXPECT_EQ(pointRequests, 1);
    EXPECT_TRUE(VectorsNear(car->CollideFx()->GetTransform().Position(),
                            engine::Vector3(3.0f, 1.0f, 5.0f)));
    EXPECT_TRUE(car->CollideFx()->IsPlaying());
    EXPECT_TRUE(Spark(car)->IsPlaying());
}

TEST_F(CarCollideFxPlayerTest, ACarWithoutABurstDropsThePlayer) {
    PlayerCarEntity* car = CarWithPlayer(false);
    EXPECT_FALSE(car->ContainComponent(CarCollideFxPlayer::UniqueId()));
    EXPECT_EQ(car->InnerEventHandlerCount(OnObstacleCollideInnerEventArgs::UniqueId()), 0);
    EXPECT_EQ(car->InnerEventHandlerCount(OnPlayerCollideOtherCarInnerEventArgs::UniqueId()), 0);
    // The id is free again.
    auto* again = new CarCollideFxPlayer();
    car->AddComponent(again);
    EXPECT_FALSE(car->ContainComponent(CarCollideFxPlayer::UniqueId()));
}

TEST_F(CarCollideFxPlayerTest, DetachingStopsAndClearsTheBurstAndStopsListening) {
    PlayerCarEntity* car = CarWithPlayer();
    CarCollideFxPlayer::SetOtherCarCollidePointSource(&FixedCarContactPoint);
    HitOtherCar(car);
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

    HitOtherCar(car);
    EXPECT_EQ(pointRequests, 1);
    EXPECT_FALSE(car->CollideFx()->IsPlaying());
}

TEST_F(CarCollideFxPlayerTest, ADestroyedCarLetsThePlayerGoWithoutTouchingTheGoneBurst) {
    PlayerCarEntity* car = CarWithPlayer();
    CarCollideFxPlayer::SetOtherCarCollidePointSource(&FixedCarContactPoint);
    HitOtherCar(car);
    engine::GameObject::Destroy(&car->GetGameObject());
    EXPECT_NO_THROW(Frames(1));
}

}  // namespace
}  // namespace game::testing
