#include "game/car/CarDynamicObstacleCollide.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Random.h"
#include "engine/physics/Rigidbody.h"
#include "game/car/CarVelocityMeter.h"
#include "game/kernel/GameLogicException.h"
#include "game/road/DynamicObstacle.h"
#include "tests/engine/math/MathTestHelpers.h"
#include "tests/game/car/CarProbeFixture.h"

namespace game::testing {
namespace {

using engine::testing::VectorsNear;

class CarDynamicObstacleCollideTest : public CarProbeFixture {
protected:
    void SetUp() override {
        CarProbeFixture::SetUp();
        engine::Random::InitState(7);
    }

    // The car with a velocity meter that has measured one frame's move of (0.3, 0, 0.4):
    // 32 units per second along (0.6, 0, 0.8).
    PlayerCarEntity* MovingCar(bool withMeter = true) {
        PlayerCarEntity* car = AddCar();
        if (withMeter) {
            car->AddComponent(new CarVelocityMeter());
        }
        Frames(1);
        car->CachedTransform()->SetPosition(engine::Vector3(0.3f, 0.0f, 0.4f));
        Frames(1);
        return car;
    }

    // A crate on the dynamic obstacle layer at the car's front, resting on a kinematic body
    // on its root; the lid is a second collider of the same body.
    struct Crate {
        engine::GameObject* root = nullptr;
        engine::GameObject* lid = nullptr;
        engine::Rigidbody* body = nullptr;
        DynamicObstacle* obstacle = nullptr;
    };
    static Crate AddCrate(bool withObstacle = true) {
        Crate crate;
        crate.root = engine::GameObject::Create("Crate");
        crate.root->SetLayer(GameLayer::DynamicRoadObstacle);
        crate.root->GetTransform().SetPosition(engine::Vector3(0.3f, 0.5f, 2.5f));
        crate.root->AddComponent<engine::BoxCollider>();
        crate.lid = engine::GameObject::Create("Lid");
        crate.lid->SetLayer(GameLayer::DynamicRoadObstacle);
        crate.lid->GetTransform().SetParent(&crate.root->GetTransform(), false);
        crate.lid->GetTransform().SetLocalPosition(engine::Vector3(0.0f, 0.6f, 0.0f));
        crate.lid->AddComponent<engine::BoxCollider>()->SetSize(engine::Vector3(1, 0.2f, 1));
        crate.body = crate.root->AddComponent<engine::Rigidbody>();
        crate.body->SetIsKinematic(true);
        if (withObstacle) {
            crate.obstacle = crate.root->AddComponent<DynamicObstacle>();
            crate.obstacle->SetRigidbody(crate.body);
        }
        return crate;
    }
};

TEST_F(CarDynamicObstacleCollideTest, ATouchedCrateFliesOffAlongTheCarsMoveOnce) {
    PlayerCarEntity* car = MovingCar();
    const Crate crate = AddCrate();
    car->AddComponent(new CarDynamicObstacleCollide());
    Frames(1);

    EXPECT_TRUE(crate.obstacle->IsAccelerate());
    EXPECT_FALSE(crate.body->IsKinematic());
    // Half the car's 32 units per second, along its move.
    EXPECT_TRUE(
        VectorsNear(crate.obstacle->HorizontalSpeed(), engine::Vector3(9.6f, 0, 12.8f), 1e-3f));
    EXPECT_EQ(crate.root->Layer(), GameLayer::DestroyDynamicRoadObstacle);
    EXPECT_EQ(crate.lid->Layer(), GameLayer::DestroyDynamicRoadObstacle);

    // The car stands still from now on, so a second hit would stop the crate; on the flying
    // layer it is out of the probe's sight and only slows down a little.
    Frames(3);
    EXPECT_GT(crate.obstacle->HorizontalSpeed().z, 12.0f);
}

TEST_F(CarDynamicObstacleCollideTest, ACarAtRestPushesWithNoDirectionAndNoSpeed) {
    PlayerCarEntity* car = AddCar(0.3f, 0.4f);
    car->AddComponent(new CarVelocityMeter());
    Frames(2);
    const Crate crate = AddCrate();
    car->AddComponent(new CarDynamicObstacleCollide());
    Frames(1);
    EXPECT_TRUE(crate.obstacle->IsAccelerate());
    EXPECT_EQ(crate.obstacle->HorizontalSpeed(), engine::Vector3(0.0f));
    EXPECT_EQ(crate.body->Velocity(), engine::Vector3(0.0f));
}

TEST_F(CarDynamicObstacleCollideTest, ACarWithoutAVelocityMeterKnocksNothing) {
    PlayerCarEntity* car = MovingCar(false);
    const Crate crate = AddCrate();
    car->AddComponent(new CarDynamicObstacleCollide());
    Frames(2);
    EXPECT_FALSE(crate.obstacle->IsAccelerate());
    EXPECT_EQ(crate.root->Layer(), GameLayer::DynamicRoadObstacle);
}

TEST_F(CarDynamicObstacleCollideTest, CollidersWithoutABodyAndOtherLayersAreLeftAlone) {
    PlayerCarEntity* car = MovingCar();
    engine::BoxCollider* loose =
        AddBox("Loose", GameLayer::DynamicRoadObstacle, {-0.5f, 0.5f, 0.0f}, {1, 1, 1});
    const Crate crate = AddCrate();
    const Crate elsewhere = AddCrate();
    elsewhere.root->SetLayer(GameLayer::StaticRoadObstacle);
    elsewhere.lid->SetLayer(GameLayer::StaticRoadObstacle);
    car->AddComponent(new CarDynamicObstacleCollide());
    EXPECT_NO_THROW(Frames(1));
    EXPECT_TRUE(crate.obstacle->IsAccelerate());
    EXPECT_FALSE(elsewhere.obstacle->IsAccelerate());
    EXPECT_EQ(loose->GetGameObject().Layer(), GameLayer::DynamicRoadObstacle);
}

TEST_F(CarDynamicObstacleCollideTest, ABodyWithoutDynamicObstacleIsAContentErrorNamingIt) {
    PlayerCarEntity* car = MovingCar();
    AddCrate(false);
    auto* probe = new CarDynamicObstacleCollide();
    car->AddComponent(probe);
    try {
        probe->OnEntityUpdate(kFrame, kFrame);
        FAIL() << "no error";
    } catch (const GameLogicException& error) {
        // The body's object is named, not the lid's collider.
        EXPECT_STREQ(error.what(), "Crate 未挂DynamicObstacle脚本");
    }
}

}  // namespace
}  // namespace game::testing
