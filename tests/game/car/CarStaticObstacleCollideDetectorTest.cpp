#include "game/car/CarStaticObstacleCollideDetector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <ostream>
#include <string>

#include "engine/math/Quat.h"
#include "engine/physics/RaycastCommand.h"
#include "framework/event/EventHandler.h"
#include "framework/event/GameEventArgs.h"
#include "game/events/PlayerCarCollideEvents.h"
#include "tests/engine/math/MathTestHelpers.h"
#include "tests/game/car/CarProbeFixture.h"

namespace game::testing {
namespace {

using engine::testing::VectorsNear;

// Counts the obstacle events of a car and keeps the detector of the last one.
struct ObstacleEventCounter {
    int count = 0;
    CarStaticObstacleCollideDetector* detector = nullptr;

    void On(void* sender, framework::GameEventArgs& e) {
        ++count;
        detector = static_cast<OnObstacleCollideInnerEventArgs&>(e).ObstacleCollideDetector();
    }
    framework::EventHandler<framework::GameEventArgs> Handler() {
        return framework::EventHandler<framework::GameEventArgs>::Create<&ObstacleEventCounter::On>(
            this);
    }
};

class CarStaticObstacleCollideDetectorTest : public CarProbeFixture {
protected:
    PlayerCarEntity* CarWithDetector(float yawDegrees = 0.0f) {
        PlayerCarEntity* car = AddCar();
        car->CachedTransform()->SetRotation(engine::Quat::Euler(0.0f, yawDegrees, 0.0f));
        detector = new CarStaticObstacleCollideDetector();
        car->AddComponent(detector);
        car->SubscribeEntityInnerEvent(OnObstacleCollideInnerEventArgs::UniqueId(),
                                       events.Handler());
        return car;
    }

    CarStaticObstacleCollideDetector* detector = nullptr;
    ObstacleEventCounter events;
};

float TanDegrees(float degrees) {
    return std::tan(degrees * std::numbers::pi_v<float> / 180.0f);
}

struct ContactCase {
    const char* name;
    float carYaw;
    engine::Vector3 boxCenter;
    engine::Vector3 boxSize;
    int layer;
    bool collide;
    engine::Vector3 point;
    engine::Vector3 normal;
};

void PrintTo(const ContactCase& c, std::ostream* os) {
    *os << c.name;
}

class CarStaticObstacleContactTest : public CarStaticObstacleCollideDetectorTest,
                                     public ::testing::WithParamInterface<ContactCase> {};

// The fan's rays start at the body box centre (0, 0.7, 0), reach 1.55 and are 36 degrees apart
// from the car's forward axis on.
TEST_P(CarStaticObstacleContactTest, TheNearestRayHitOfAnOverlappedObstacleIsTheContact) {
    const ContactCase& c = GetParam();
    CarWithDetector(c.carYaw);
    engine::BoxCollider* box = AddBox("Obstacle", c.layer, c.boxCenter, c.boxSize);
    Frames(1);
    EXPECT_EQ(detector->IsCollide(), c.collide);
    EXPECT_EQ(events.count, c.collide ? 1 : 0);
    engine::Vector3 point(9.0f);
    engine::Vector3 normal(9.0f);
    EXPECT_EQ(detector->GetCollideInfo(point, normal), c.collide);
    EXPECT_TRUE(VectorsNear(point, c.point, 1e-4f));
    EXPECT_TRUE(VectorsNear(normal, c.normal, 1e-4f));
    EXPECT_EQ(detector->CollideBoxCollider(), c.collide ? box : nullptr);
    EXPECT_EQ(events.detector, c.collide ? detector : nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, CarStaticObstacleContactTest,
    ::testing::Values(
        // The box overlaps the car's right side; only the ray 72 degrees right of forward
        // reaches its face at x = 0.9 within its z range -0.2..1.
        ContactCase{"SideContact",
                    0.0f,
                    {1.4f, 0.7f, 0.4f},
                    {1, 1.4f, 1.2f},
                    GameLayer::StaticRoadObstacle,
                    true,
                    {0.9f, 0.7f, 0.9f / TanDegrees(72.0f)},
                    {-1, 0, 0}},
        // Turned to face +X, the car's first ray runs straight into the face at x = 1.2; a fan
        // fixed to world +Z would meet it at z = 0.39 instead.
        ContactCase{"FanTurnsWithTheCar",
                    90.0f,
                    {1.7f, 0.7f, 0.3f},
                    {1, 1.4f, 1.2f},
                    GameLayer::StaticRoadObstacle,
                    true,
                    {1.2f, 0.7f, 0.0f},
                    {-1, 0, 0}},
        ContactCase{"OtherLayer",
                    0.0f,
                    {1.4f, 0.7f, 0.4f},
                    {1, 1.4f, 1.2f},
                    GameLayer::DynamicRoadObstacle,
                    false,
                    {},
                    {}},
        // Overlaps the top of the body box, above the plane of the fan.
        ContactCase{"AboveTheFan",
                    0.0f,
                    {0.0f, 1.7f, 0.0f},
                    {4, 0.8f, 4},
                    GameLayer::StaticRoadObstacle,
                    false,
                    {},
                    {}},
        // Overlaps the front corner, beyond the rays' reach.
        ContactCase{"BeyondTheRays",
                    0.0f,
                    {1.4f, 0.7f, 2.5f},
                    {1, 1.4f, 1},
                    GameLayer::StaticRoadObstacle,
                    false,
                    {},
                    {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CarStaticObstacleCollideDetectorTest, EveryFrameInContactFiresAgainAndLeavingEndsIt) {
    PlayerCarEntity* car = CarWithDetector();
    engine::BoxCollider* box =
        AddBox("Obstacle", GameLayer::StaticRoadObstacle, {1.4f, 0.7f, 0.4f}, {1, 1.4f, 1.2f});
    Frames(5);
    EXPECT_EQ(events.count, 5);
    EXPECT_TRUE(detector->IsCollide());

    box->GetGameObject().GetTransform().SetPosition(engine::Vector3(5.0f, 0.7f, 0.4f));
    Frames(2);
    EXPECT_EQ(events.count, 5);
    EXPECT_FALSE(detector->IsCollide());
    engine::Vector3 point(1.0f);
    engine::Vector3 normal(1.0f);
    EXPECT_FALSE(detector->GetCollideInfo(point, normal));
    EXPECT_EQ(point, engine::Vector3(0.0f));
    EXPECT_EQ(normal, engine::Vector3(0.0f));
    ASSERT_NE(car, nullptr);
}

TEST_F(CarStaticObstacleCollideDetectorTest, TheRayBuffersAreBorrowedFromTheCarWhileAttached) {
    PlayerCarEntity* car = CarWithDetector();
    // A quarter of the body box's width plus length.
    EXPECT_FLOAT_EQ(detector->RaycastLength(), (2.0f + 4.2f) * 0.25f);
    const EntityNativeArrayPool* pool = car->NativeArrayPoolIfCreated();
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->Count<engine::RaycastCommand>(), 1);
    EXPECT_EQ(pool->Count<engine::RaycastHit>(), 1);

    car->RemoveComponent(CarStaticObstacleCollideDetector::UniqueId());
    EXPECT_EQ(pool->Count<engine::RaycastCommand>(), 0);
    EXPECT_EQ(pool->Count<engine::RaycastHit>(), 0);
}

}  // namespace
}  // namespace game::testing
