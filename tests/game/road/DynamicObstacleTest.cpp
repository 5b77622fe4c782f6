/*
 * Checks what a car's hit does to a loose road obstacle and how the obstacle returns to rest. The
 * fixture builds a resting barrel with a child object and a kinematic body. The tests hit it
 * through OnCollide, and the ones about motion then step the main loop in 0.02 second frames. The
 * hit speed, the kinematic flag and the layer of the whole object tree change together on a hit.
 * The last test hits the barrel between OnRoadInit and OnRoadHide of its element, and expects
 * everything undone.
 */
#include "game/road/DynamicObstacle.h"

#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/loop/MainLoop.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/kernel/GameLayer.h"
#include "game/road/DynamicObstaclesElement.h"
#include "tests/game/SpineFixture.h"

namespace game {
namespace {

class DynamicObstacleTest : public testing::SpineFixture {
protected:
    void SetUp() override {
        SpineFixture::SetUp();
        // The physics world is shared through Instance, so it is emptied here and again in
        // TearDown; bodies from another test would otherwise take part in this one.
        engine::PhysicsWorld::Instance().Reset();
        engine::PhysicsWorld::Install();
        // The upward part of a hit is random, and a fixed seed keeps the runs repeatable.
        engine::Random::InitState(7);
        root = engine::GameObject::Create("Barrel");
        root->SetLayer(GameLayer::DynamicRoadObstacle);
        root->GetTransform().SetPosition(engine::Vector3(2.0f, 0.5f, 40.0f));
        // The child lets the layer checks tell a change of the whole tree from a change of the
        // root alone.
        child = engine::GameObject::Create("Lid");
        child->SetLayer(GameLayer::DynamicRoadObstacle);
        child->GetTransform().SetParent(&root->GetTransform(), false);
        root->AddComponent<engine::BoxCollider>();
        body = root->AddComponent<engine::Rigidbody>();
        // Kinematic is the state of rest: a hit has to clear this flag, and hiding the element has
        // to set it again.
        body->SetIsKinematic(true);
        obstacle = root->AddComponent<DynamicObstacle>();
        obstacle->SetRigidbody(body);
    }
    void TearDown() override {
        SpineFixture::TearDown();
        engine::PhysicsWorld::Instance().Reset();
    }

    engine::GameObject* root = nullptr;
    engine::GameObject* child = nullptr;
    engine::Rigidbody* body = nullptr;
    DynamicObstacle* obstacle = nullptr;
};

TEST_F(DynamicObstacleTest, AHitGivesHalfTheCarSpeedForwardDecayingByHalfAUnitPerSecond) {
    obstacle->OnCollide(engine::Vector3(0.0f, 0.0f, 1.0f), 20.0f);
    EXPECT_TRUE(obstacle->IsAccelerate());
    EXPECT_FALSE(body->IsKinematic());
    EXPECT_FLOAT_EQ(obstacle->HorizontalSpeed().z, 10.0f);
    EXPECT_FLOAT_EQ(obstacle->HorizontalSpeed().x, 0.0f);
    // Upward share drawn from [0, 5] of the car's speed.
    EXPECT_GE(body->Velocity().y, 0.0f);
    // The upper limit is 5 * 20 = 100, plus a little for float rounding.
    EXPECT_LE(body->Velocity().y, 100.0f + 1e-3f);

    for (int i = 0; i < 50; ++i) {  // one second of fixed steps
        RunFrame(0.02f);
    }
    // 10 - 0.5 * 1 second = 9.5. The body must follow the obstacle's own figure, within a wider
    // tolerance.
    EXPECT_NEAR(obstacle->HorizontalSpeed().z, 9.5f, 1e-3f);
    EXPECT_NEAR(body->Velocity().z, 9.5f, 1e-2f);
}

TEST_F(DynamicObstacleTest, TheHorizontalSpeedStopsAtZero) {
    // The direction has unit length but points mostly upward. Dropping its y part leaves x at 0.6;
    // scaling it back to unit length would give 0.25 instead of 0.15.
    obstacle->OnCollide(engine::Vector3(0.6f, 0.8f, 0.0f), 0.5f);
    // Projected, not re-normalised: 0.6 * 0.5 * 0.5.
    EXPECT_FLOAT_EQ(obstacle->HorizontalSpeed().x, 0.15f);
    EXPECT_FLOAT_EQ(obstacle->HorizontalSpeed().y, 0.0f);
    // At half a unit per second 0.15 is used up after 0.3 seconds, or 15 frames. The other 35
    // would push it to -0.35 if the decay did not stop at zero.
    for (int i = 0; i < 50; ++i) {
        RunFrame(0.02f);
    }
    EXPECT_EQ(obstacle->HorizontalSpeed().x, 0.0f);
}

TEST_F(DynamicObstacleTest, AFlyingObstacleLeavesTheObstacleLayerUntilReset) {
    obstacle->OnCollide(engine::Vector3(0.0f, 0.0f, 1.0f), 20.0f);
    EXPECT_EQ(root->Layer(), GameLayer::DestroyDynamicRoadObstacle);
    EXPECT_EQ(child->Layer(), GameLayer::DestroyDynamicRoadObstacle);
    obstacle->ResetObstacle();
    EXPECT_FALSE(obstacle->IsAccelerate());
    EXPECT_EQ(root->Layer(), GameLayer::DynamicRoadObstacle);
    EXPECT_EQ(child->Layer(), GameLayer::DynamicRoadObstacle);
}

TEST_F(DynamicObstacleTest, HidingTheElementPutsHitObstaclesBackAtRest) {
    auto* element = root->AddComponent<DynamicObstaclesElement>();
    element->SetDynamicObstacles({obstacle});
    element->OnRoadInit();
    EXPECT_TRUE(body->IsKinematic());
    EXPECT_TRUE(body->Interpolate());
    // The rest pose is read after OnRoadInit and before the hit, so it is the pose that hiding has
    // to bring back.
    const engine::Vector3 rest = root->GetTransform().LocalPosition();

    obstacle->OnCollide(engine::Vector3(0.0f, 0.0f, 1.0f), 20.0f);
    for (int i = 0; i < 25; ++i) {
        RunFrame(0.02f);
    }
    // Half a second at nearly 10 units per second covers far more than 0.5. Without this check the
    // restore below would also pass for a barrel that never moved.
    ASSERT_GT(glm::distance(root->GetTransform().LocalPosition(), rest), 0.5f);

    element->OnRoadHide();
    EXPECT_NEAR(glm::distance(root->GetTransform().LocalPosition(), rest), 0.0f, 1e-4f);
    EXPECT_TRUE(body->IsKinematic());
    EXPECT_FALSE(obstacle->IsAccelerate());
    EXPECT_EQ(root->Layer(), GameLayer::DynamicRoadObstacle);
}

}  // namespace
}  // namespace game
