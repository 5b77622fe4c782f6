/*
 * Checks the settings, query counters, collider list and fixed stepping of the shared
 * PhysicsWorld. The fixture clears the main loop, the clock, the scene and the physics world
 * around each test, because their state would otherwise carry over. Tests act through the world,
 * the query calls or the loop, then read the outcome back. The stepping test needs Install before
 * its first RunFrame, since there the loop drives the world.
 */
#include "engine/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Time.h"
#include "engine/loop/MainLoop.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastCommand.h"
#include "engine/physics/Rigidbody.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

namespace engine {
namespace {

class PhysicsWorldTest : public testing::PhysicsTest {
protected:
    void SetUp() override {
        MainLoop::Instance().Shutdown();
        Time::Reset();
        PhysicsTest::SetUp();
    }
    void TearDown() override {
        // The loop is stopped before the base class removes the objects it may have been stepping.
        MainLoop::Instance().Shutdown();
        Time::Reset();
        PhysicsTest::TearDown();
    }
};

TEST_F(PhysicsWorldTest, LayerMatrixIsSymmetricAndStartsAllOn) {
    PhysicsWorld& world = PhysicsWorld::Instance();
    EXPECT_TRUE(world.GetLayerCollision(0, 31));
    EXPECT_EQ(world.LayerCollisionMask(5), 0xFFFFFFFFu);
    // A pair of layers shares one setting, so a write from one side must show from both, while 3
    // against itself stays on.
    world.SetLayerCollision(3, 9, false);
    EXPECT_FALSE(world.GetLayerCollision(3, 9));
    EXPECT_FALSE(world.GetLayerCollision(9, 3));
    EXPECT_TRUE(world.GetLayerCollision(3, 3));
    // Replaces the whole row of layer 10, leaving only bit 7. The other rows must follow: bit 10
    // goes from layer 0's mask.
    world.SetLayerCollisionMask(10, 1u << 7);
    EXPECT_EQ(world.LayerCollisionMask(10), 1u << 7);
    EXPECT_TRUE(world.GetLayerCollision(7, 10));
    EXPECT_FALSE(world.GetLayerCollision(0, 10));
    EXPECT_EQ(world.LayerCollisionMask(0) & (1u << 10), 0u);
}

// The values written differ from the defaults, or the checks after Reset would prove nothing. The
// fixture relies on the same Reset between tests.
TEST_F(PhysicsWorldTest, ResetRestoresTheDefaultSettings) {
    PhysicsWorld& world = PhysicsWorld::Instance();
    world.SetLayerCollision(3, 9, false);
    world.SetQueriesHitTriggers(false);
    world.SetGravity({0, -1, 0});
    world.Reset();
    EXPECT_TRUE(world.GetLayerCollision(3, 9));
    EXPECT_TRUE(world.QueriesHitTriggers());
    EXPECT_EQ(world.Gravity(), PhysicsWorld::kDefaultGravity);
}

TEST_F(PhysicsWorldTest, QueriesAreCountedByKindUntilReset) {
    MakeBox("Crate", {0, 0, 5}, {1, 1, 1});
    PhysicsWorld& world = PhysicsWorld::Instance();
    EXPECT_EQ(world.Queries().Total(), 0);
    RaycastHit hit;
    BoxCollider* overlaps[4];
    RaycastHit casts[4];
    // A hit and a miss count alike.
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, -1}, hit));
    Physics::OverlapBoxNonAlloc({0, 0, 5}, {1, 1, 1}, overlaps);
    Physics::BoxCastNonAlloc({0, 0, 0}, {0.5f, 0.5f, 0.5f}, {0, 0, 1}, casts);
    Physics::BoxCastNonAlloc({0, 0, 0}, {0.5f, 0.5f, 0.5f}, {1, 0, 0}, casts);
    // Three commands count as three rays, not as one batch. With the two single rays that makes 5,
    // and one overlap and two box casts bring the total to 8.
    const RaycastCommand batch[3];
    RaycastHit batchHits[3];
    RaycastCommand::ScheduleBatch(batch, batchHits, 1).Complete();
    // Refused input asks nothing of the world.
    EXPECT_THROW(Physics::Raycast({0, 0, 0}, {0, 0, 0}, hit), std::invalid_argument);
    EXPECT_EQ(world.Queries().rays, 5);
    EXPECT_EQ(world.Queries().overlaps, 1);
    EXPECT_EQ(world.Queries().boxCasts, 2);
    EXPECT_EQ(world.Queries().Total(), 8);
    world.ResetQueryCounts();
    EXPECT_EQ(world.Queries().Total(), 0);
    Physics::OverlapBoxNonAlloc({0, 0, 5}, {1, 1, 1}, overlaps);
    world.Reset();
    EXPECT_EQ(world.Queries().overlaps, 0);
}

// Layers run from 0 to 31, so 32 is the first one too high. A step must be finite and above zero.
TEST_F(PhysicsWorldTest, BadLayersAndStepsAreRefused) {
    PhysicsWorld& world = PhysicsWorld::Instance();
    EXPECT_THROW(world.SetLayerCollision(-1, 0, true), std::invalid_argument);
    EXPECT_THROW(world.GetLayerCollision(0, 32), std::invalid_argument);
    EXPECT_THROW(world.SetLayerCollisionMask(40, 0u), std::invalid_argument);
    EXPECT_THROW(world.Step(0.0f), std::invalid_argument);
    EXPECT_THROW(world.Step(-0.02f), std::invalid_argument);
    EXPECT_THROW(world.Step(std::numeric_limits<float>::infinity()), std::invalid_argument);
}

TEST_F(PhysicsWorldTest, InstallStepsTheWorldOncePerFixedStep) {
    BoxCollider* box = MakeBox("Box", {0, 10, 0}, {1, 1, 1});
    auto* body = box->GetGameObject().AddComponent<Rigidbody>();
    PhysicsWorld::Install();
    // Five steps in 0.1 s mean a fixed step of 0.02 s. The later frame of 0.03 s runs one more
    // step and leaves 0.01 s, hence an alpha of 0.5.
    MainLoop::Instance().RunFrame(0.1f);
    EXPECT_EQ(MainLoop::Instance().FixedStepsThisFrame(), 5);
    EXPECT_NEAR(PhysicsWorld::Instance().SimulatedTime(), 0.1, 1e-6);
    EXPECT_LT(body->GetTransform().Position().y, 10.0f);
    // Half a step left over in the accumulator is half way to the next pose.
    MainLoop::Instance().RunFrame(0.03f);
    EXPECT_NEAR(PhysicsWorld::Instance().InterpolationAlpha(), 0.5f, 1e-3f);
}

TEST_F(PhysicsWorldTest, ResetLetsGoOfLiveCollidersUntilTheyAreEnabledAgain) {
    BoxCollider* box = MakeBox("Box", {0, 0, 0}, {1, 1, 1});
    ASSERT_EQ(PhysicsWorld::Instance().ColliderCount(), 1);
    // Empties the world's collider list but leaves the box object alive, so its pointer can still
    // be used below.
    PhysicsWorld::Instance().Reset();
    EXPECT_EQ(PhysicsWorld::Instance().ColliderCount(), 0);
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0, 0, -5}, {0, 0, 1}, hit));
    // Going off and on again makes the box register anew. The first call acts on a collider the
    // world has already let go of and must cope with that.
    box->SetEnabled(false);
    box->SetEnabled(true);
    EXPECT_TRUE(Physics::Raycast({0, 0, -5}, {0, 0, 1}, hit));
}

}  // namespace
}  // namespace engine
