/*
 * Runs rigid bodies through the physics world in fixed steps and checks where they end up, how
 * fast they move and whether they sleep. The usual path is to build boxes, set up the body,
 * advance the shared PhysicsWorld with Simulate, then compare the transform with a value worked
 * out by hand. The world is a single instance, so layer rules and bodies made earlier in a test
 * still apply to what follows. Forces and settings are applied between steps, and some take effect
 * at once while others show only after the next step.
 */
#include "engine/physics/Rigidbody.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "engine/physics/Physics.h"
#include "tests/engine/math/MathTestHelpers.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

namespace engine {
namespace {

using testing::RotationsNear;
using testing::VectorsNear;

// Fifty steps make one second, so Simulate(100) covers two seconds and Simulate(20) covers 0.4.
constexpr float kStep = 0.02f;
constexpr int kRoad = 7;
constexpr int kObstacle = 10;

class RigidbodyTest : public testing::PhysicsTest {
protected:
    // A road slab whose top is at y = 0.
    static BoxCollider* MakeGround() {
        // The slab reaches 10 units from the origin along x and z, so a body dropped at x = 5
        // still lands on it.
        return MakeBox("Ground", {0, -0.5f, 0}, {20, 1, 20}, kRoad);
    }

    static Rigidbody* MakeBody(const Vector3& position,
                               const Quaternion& rotation = Quat::Identity(),
                               int layer = kObstacle) {
        // The collider exists before the Rigidbody is added to the same object, so the body has a
        // unit cube as its shape from the start. The game object owns the returned component.
        BoxCollider* box = MakeBox("Body", position, {1, 1, 1}, layer, rotation);
        return box->GetGameObject().AddComponent<Rigidbody>();
    }

    static void Simulate(int steps) {
        for (int i = 0; i < steps; ++i) {
            PhysicsWorld::Instance().Step(kStep);
        }
    }

    // Largest |cos| between world up and a box axis: 1 when the box lies on a face.
    static float Flatness(const Transform& t) {
        // The y component of a unit axis is its cosine with world up. Taking the largest absolute
        // value accepts any of the six faces as the one underneath; a box tilted 45 degrees about
        // one horizontal axis gives about 0.71.
        return std::max({std::fabs(t.Up().y), std::fabs(t.Right().y), std::fabs(t.Forward().y)});
    }
};

TEST_F(RigidbodyTest, ABoxFallsTumblesAndComesToRestWithinTwoSeconds) {
    MakeGround();
    const Quaternion start = Quat::Euler(25.0f, 10.0f, 35.0f);  // lands on a corner
    Rigidbody* body = MakeBody({0, 2, 0}, start);
    const Transform& t = body->GetTransform();
    Simulate(100);
    // Either outcome counts as rest, because a body that has settled may not have been put to
    // sleep yet.
    EXPECT_TRUE(body->IsSleeping() || glm::length(body->Velocity()) < 0.05f)
        << "still moving at " << glm::length(body->Velocity());
    EXPECT_LT(glm::length(body->AngularVelocity()), 0.1f);
    EXPECT_NEAR(t.Position().y, 0.5f, 0.02f);  // resting on a face of the unit cube
    EXPECT_GT(Flatness(t), 0.999f);
    EXPECT_GT(Quat::Angle(start, t.Rotation()), 10.0f) << "it should have tipped over";
}

TEST_F(RigidbodyTest, TheLayerMatrixCanLetABoxFallThroughTheRoad) {
    MakeGround();
    Rigidbody* body = MakeBody({0, 2, 0});
    // The pair is switched off before the first step, so the box never gets a contact with the
    // slab.
    PhysicsWorld::Instance().SetLayerCollision(kObstacle, kRoad, false);
    // The expected height is 2 - 19.62 = -17.62. An integrator that updates velocity before
    // position falls about 0.5 * 9.81 * 2 * 0.02 = 0.2 further, which the tolerance of 0.3 leaves
    // room for.
    Simulate(100);
    // Free fall for two seconds: 2 - 9.81 * 2 * 2 / 2 (within the integrator's error).
    EXPECT_NEAR(body->GetTransform().Position().y, 2.0f - 0.5f * 9.81f * 4.0f, 0.3f);
    // Switched back on, a new body stops on the road again.
    PhysicsWorld::Instance().SetLayerCollision(kObstacle, kRoad, true);
    // Placed five units to the side, with the pair enabled before it takes its first step.
    Rigidbody* second = MakeBody({5, 2, 0});
    Simulate(100);
    EXPECT_NEAR(second->GetTransform().Position().y, 0.5f, 0.02f);
}

TEST_F(RigidbodyTest, AnObstacleMaskHitsTheRoadAndNothingElse) {
    MakeGround();
    // This box fills y = 0 to 1. If the body hit it, it would come to rest at 1.5 instead of 0.5.
    MakeBox("Car", {0, 0.5f, 0}, {2, 1, 2}, 13);
    PhysicsWorld::Instance().SetLayerCollisionMask(kObstacle, 1u << kRoad);
    // The mask was set on the obstacle layer but is queried from layer 13, which shows that the
    // rule holds for the pair in either order.
    EXPECT_FALSE(PhysicsWorld::Instance().GetLayerCollision(13, kObstacle));
    Rigidbody* body = MakeBody({0, 3, 0});
    Simulate(100);
    // Through the car's box, onto the road.
    EXPECT_NEAR(body->GetTransform().Position().y, 0.5f, 0.02f);
}

TEST_F(RigidbodyTest, InterpolatedPoseLiesBetweenTheLastTwoSteps) {
    Rigidbody* body = MakeBody({0, 10, 0});
    body->SetInterpolate(true);
    body->SetAngularVelocity({0, 3, 0});
    // Several steps build up speed first, so that the next one moves the body far enough to tell
    // the two poses apart.
    Simulate(5);
    const Vector3 before = body->GetTransform().Position();
    const Quaternion turnBefore = body->GetTransform().Rotation();
    Simulate(1);
    const Vector3 after = body->GetTransform().Position();
    const Quaternion turnAfter = body->GetTransform().Rotation();
    // If the body had hardly moved, the blending checks below would pass whatever the factor did.
    ASSERT_GT(glm::length(after - before), 1e-3f);

    EXPECT_TRUE(VectorsNear(body->InterpolatedPose(0.0f).position, before));
    EXPECT_TRUE(VectorsNear(body->InterpolatedPose(1.0f).position, after));
    // A factor of 0 gives the older pose and 1 the newer, so 0.25 must lie a quarter of the way
    // along both the path and the turn.
    const RigidbodyPose middle = body->InterpolatedPose(0.25f);
    EXPECT_TRUE(VectorsNear(middle.position, before + (after - before) * 0.25f, 1e-5f));
    const float turned = Quat::Angle(turnBefore, middle.rotation);
    EXPECT_NEAR(turned, 0.25f * Quat::Angle(turnBefore, turnAfter), 1e-2f);
    EXPECT_GT(turned, 0.0f);

    // Off, or once the transform is moved by hand, it is just the transform.
    body->SetInterpolate(false);
    EXPECT_TRUE(VectorsNear(body->InterpolatedPose(0.25f).position, after));
    body->SetInterpolate(true);
    body->GetTransform().SetPosition({3, 3, 3});
    // The hand-set position comes back unblended, so the body is not drawn sliding from its old
    // place to the new one.
    EXPECT_TRUE(VectorsNear(body->InterpolatedPose(0.25f).position, {3, 3, 3}));
}

TEST_F(RigidbodyTest, MovingTheTransformTeleportsADynamicBody) {
    Rigidbody* body = MakeBody({0, 10, 0});
    body->SetUseGravity(false);
    body->SetVelocity({1, 0, 0});
    Simulate(10);
    // One unit per second for 10 steps of 0.02 s is 0.2 units.
    EXPECT_TRUE(VectorsNear(body->GetTransform().Position(), {0.2f, 10, 0}, 1e-4f));
    // The teleport changes the position but keeps the velocity, so the next ten steps add the same
    // 0.2 along x from the new place.
    body->GetTransform().SetPosition({0, 0, 50});
    Simulate(10);
    EXPECT_TRUE(VectorsNear(body->GetTransform().Position(), {0.2f, 0, 50}, 1e-4f));
    // The query side follows the simulated pose too.
    RaycastHit hit;
    // The ray starts ten units short of the body and meets its near face at 50 - 0.5 = 49.5.
    ASSERT_TRUE(Physics::Raycast({0.2f, 0, 40}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.point.z, 49.5f, 1e-4f);
}

TEST_F(RigidbodyTest, KinematicBodiesFollowTheirTransformAndCarryOthers) {
    MakeGround();
    Rigidbody* platform = MakeBody({0, 0.5f, 0});
    // Scaling widens the platform but leaves it one unit high, so its top is at y = 1 and the
    // crate above starts exactly in contact at 1.5.
    platform->GetTransform().SetLocalScale({4, 1, 4});
    platform->SetIsKinematic(true);
    Rigidbody* crate = MakeBody({0, 1.5f, 0});
    Simulate(20);
    EXPECT_TRUE(VectorsNear(platform->GetTransform().Position(), {0, 0.5f, 0}));
    EXPECT_NEAR(crate->GetTransform().Position().y, 1.5f, 0.02f);
    // Lifting the platform lifts the crate.
    for (int i = 0; i < 25; ++i) {
        // The lift is spread over 25 steps of 0.02 units, 0.5 in total, so the crate can follow
        // through contact instead of being overlapped by one large jump.
        platform->GetTransform().SetPosition({0, 0.5f + 0.02f * static_cast<float>(i + 1), 0});
        Simulate(1);
    }
    EXPECT_TRUE(VectorsNear(platform->GetTransform().Position(), {0, 1.0f, 0}));
    EXPECT_NEAR(crate->GetTransform().Position().y, 2.0f, 0.05f);
    platform->AddForce({0, 1000, 0}, ForceMode::Impulse);  // ignored
    Simulate(1);
    EXPECT_TRUE(VectorsNear(platform->GetTransform().Position(), {0, 1.0f, 0}));
}

TEST_F(RigidbodyTest, ForcesChangeVelocityByTheirMode) {
    struct Case {
        ForceMode mode;
        Vector3 expected;  // velocity after one step, mass 2, no gravity
    };
    // With a push of 10 and mass 2, the expected speeds are 0.1, 0.2, 5 and 10. Only the first two
    // modes depend on the step length, and only Force and Impulse divide by the mass.
    const Case cases[] = {
        {ForceMode::Force, {10.0f / 2.0f * kStep, 0, 0}},
        {ForceMode::Acceleration, {10.0f * kStep, 0, 0}},
        {ForceMode::Impulse, {10.0f / 2.0f, 0, 0}},
        {ForceMode::VelocityChange, {10.0f, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        // GoogleTest runs SetUp once per test, so the loop calls it again before building the body
        // of each mode.
        SetUp();
        Rigidbody* body = MakeBody({0, 0, 0});
        body->SetMass(2.0f);
        body->SetUseGravity(false);
        Simulate(1);  // the body joins the world at its first step
        body->AddForce({10, 0, 0}, c.mode);
        Simulate(1);
        EXPECT_TRUE(VectorsNear(body->Velocity(), c.expected, 1e-4f));
        // Continuous forces last one step only.
        Simulate(1);
        EXPECT_TRUE(VectorsNear(body->Velocity(), c.expected, 1e-4f));
    }
}

TEST_F(RigidbodyTest, AngularVelocityIsClampedWhenSetAndAfterSteps) {
    Rigidbody* body = MakeBody({0, 10, 0});
    body->SetUseGravity(false);
    body->SetAngularVelocity({0, 100, 0});
    EXPECT_NEAR(glm::length(body->AngularVelocity()), Rigidbody::kDefaultMaxAngularVelocity, 1e-4f);
    // The torque acts about another axis than the existing spin, so the limit has to hold for the
    // length of the whole vector and not for one component.
    body->AddTorque({0, 0, 1000}, ForceMode::Force);
    Simulate(1);
    EXPECT_LE(glm::length(body->AngularVelocity()), Rigidbody::kDefaultMaxAngularVelocity + 1e-4f);
    body->SetMaxAngularVelocity(20.0f);
    // No step follows, so a velocity change must both act and be clamped within the call itself.
    body->AddTorque({0, 0, 50}, ForceMode::VelocityChange);
    EXPECT_NEAR(glm::length(body->AngularVelocity()), 20.0f, 1e-3f);
}

TEST_F(RigidbodyTest, ASleepingBodyStaysPutUntilWoken) {
    Rigidbody* body = MakeBody({0, 5, 0});
    Simulate(1);
    const float height = body->GetTransform().Position().y;
    body->Sleep();
    EXPECT_TRUE(body->IsSleeping());
    Simulate(20);
    EXPECT_TRUE(body->IsSleeping());
    // Exact equality is intended: a sleeping body must not be integrated at all, not even by a
    // tiny amount.
    EXPECT_EQ(body->GetTransform().Position().y, height);
    body->WakeUp();
    EXPECT_FALSE(body->IsSleeping());
    Simulate(20);
    // In 0.4 s a body starting from rest falls about 0.78 units, comfortably more than the 0.5
    // required.
    EXPECT_LT(body->GetTransform().Position().y, height - 0.5f);
}

TEST_F(RigidbodyTest, GravityCanBeSwitchedOffPerBody) {
    Rigidbody* floating = MakeBody({0, 5, 0});
    floating->SetUseGravity(false);
    Rigidbody* falling = MakeBody({3, 5, 0});
    Simulate(20);
    EXPECT_EQ(floating->GetTransform().Position().y, 5.0f);
    // The formula gives 4.215; a velocity-first integrator ends about 0.04 lower, still inside the
    // tolerance.
    EXPECT_NEAR(falling->GetTransform().Position().y, 5.0f - 0.5f * 9.81f * 0.4f * 0.4f, 0.05f);
}

TEST_F(RigidbodyTest, ChildCollidersFormOneBodyAroundTheirCentreOfMass) {
    MakeGround();
    GameObject* root = GameObject::Create("Dumbbell");
    root->SetLayer(kObstacle);
    root->GetTransform().SetPosition({0, 3, 0});
    for (const float x : {-1.0f, 1.0f}) {
        GameObject* end = GameObject::Create("End");
        end->GetTransform().SetParent(&root->GetTransform(), false);
        end->GetTransform().SetLocalPosition({x, 0, 0});
        end->AddComponent<BoxCollider>();
    }
    // The root has no collider of its own, so the body takes its shape from the two children, one
    // unit to either side.
    auto* body = root->AddComponent<Rigidbody>();
    Simulate(100);
    // Both ends rest on the road, level: the centre of mass is between them, at the root.
    EXPECT_TRUE(VectorsNear(root->GetTransform().Position(), {0, 0.5f, 0}, 0.02f));
    EXPECT_TRUE(RotationsNear(root->GetTransform().Rotation(), Quat::Identity(), 1.0f));
    EXPECT_EQ(PhysicsWorld::Instance().SimulatedBodyCount(), 1);
    // Removing the body leaves the colliders as static boxes where they are.
    Component::Destroy(body);
    // Destroy only takes effect at this flush, and the step after it runs with the body gone.
    World::Instance().FlushDestroyed();
    Simulate(1);
    EXPECT_EQ(PhysicsWorld::Instance().SimulatedBodyCount(), 0);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({1, 5, 0}, {0, -1, 0}, hit));
    // The right-hand end rests with its centre at 0.5, so the ray from above meets its top at 1.0.
    EXPECT_NEAR(hit.point.y, 1.0f, 0.02f);
}

TEST_F(RigidbodyTest, RefusesABadMass) {
    Rigidbody* body = MakeBody({0, 0, 0});
    EXPECT_THROW(body->SetMass(0.0f), std::invalid_argument);
    EXPECT_THROW(body->SetMass(-1.0f), std::invalid_argument);
    // NaN needs its own case because it compares false with everything, so a plain "mass <= 0"
    // test would let it through.
    EXPECT_THROW(body->SetMass(std::numeric_limits<float>::quiet_NaN()), std::invalid_argument);
    // The refused calls must leave the earlier mass in place.
    EXPECT_EQ(body->Mass(), 1.0f);
}

}  // namespace
}  // namespace engine
