/*
 * Checks that RigidbodiesHandle can record a set of bodies and later put them back under their old
 * parents, in their old local poses, at rest and asleep. The fixture poses each box by a formula
 * on its index, SendFlying disturbs everything a reset has to restore, and ExpectRestored
 * recomputes the formula to compare. A typical test records, disturbs, resets and then checks.
 * Some destroy objects or record again in between, to show what the snapshot does when it is out
 * of date or replaced.
 */
#include "game/utility/RigidbodiesHandle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/math/Quat.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "tests/engine/math/MathTestHelpers.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

namespace game {
namespace {

using engine::testing::RotationsNear;
using engine::testing::VectorsNear;

// Loose boxes under an obstacle group, each posed and scaled differently.
class RigidbodiesHandleTest : public engine::testing::PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        // One test calls SetUp again in mid-run, and the pointers from the destroyed world must
        // not stay in the list.
        bodies.clear();
        group = engine::GameObject::Create("Obstacles");
        // Away from the origin, so local and world positions differ and mixing them up would show.
        group->GetTransform().SetPosition({0, 0, 50});
        for (int i = 0; i < 3; ++i) {
            engine::GameObject* box = engine::GameObject::Create("Box" + std::to_string(i));
            box->GetTransform().SetParent(&group->GetTransform(), false);
            // Box 2, for example, sits at local (2, 0.5, 0), turned by 60 degrees and scaled by 3.
            box->GetTransform().SetLocalPositionAndRotation({static_cast<float>(i), 0.5f, 0},
                                                            engine::Quat::Euler(0, 30.0f * i, 0));
            box->GetTransform().SetLocalScale(engine::Vector3(1.0f + i));
            box->AddComponent<engine::BoxCollider>();
            bodies.push_back(box->AddComponent<engine::Rigidbody>());
        }
    }

    // What a hit does: the body flies off on its own, away from the group.
    static void SendFlying(engine::Rigidbody* body) {
        engine::Transform& t = body->GetTransform();
        // Detaching comes first, so the pose and scale set next are world values that no longer
        // depend on the group.
        t.SetParent(nullptr, true);
        t.SetPositionAndRotation({9, 4, 70}, engine::Quat::Euler(40, 10, 70));
        t.SetLocalScale(engine::Vector3(0.5f));
        body->SetVelocity({3, 5, 20});
        body->SetAngularVelocity({1, 2, 3});
    }

    // Must mirror the formula in SetUp. Poses are compared with a tolerance, while the velocities
    // have to be exactly zero.
    void ExpectRestored(std::size_t i) const {
        SCOPED_TRACE(i);
        const engine::Transform& t = bodies[i]->GetTransform();
        const float f = static_cast<float>(i);
        EXPECT_EQ(t.Parent(), &group->GetTransform());
        EXPECT_TRUE(VectorsNear(t.LocalPosition(), {f, 0.5f, 0}));
        EXPECT_TRUE(RotationsNear(t.LocalRotation(), engine::Quat::Euler(0, 30.0f * f, 0)));
        EXPECT_TRUE(VectorsNear(t.LocalScale(), engine::Vector3(1.0f + f)));
        EXPECT_EQ(bodies[i]->Velocity(), engine::Vector3(0.0f));
        EXPECT_EQ(bodies[i]->AngularVelocity(), engine::Vector3(0.0f));
        EXPECT_TRUE(bodies[i]->IsSleeping());
    }

    engine::GameObject* group = nullptr;
    std::vector<engine::Rigidbody*> bodies;
};

TEST_F(RigidbodiesHandleTest, ResetPutsMovedBodiesBackStillAndAsleep) {
    RigidbodiesHandle handle;
    handle.RecordRigidbodies(bodies);
    for (engine::Rigidbody* body : bodies) {
        SendFlying(body);
    }
    // Five steps of 0.02 s let the simulation really move the bodies, so the reset also has to
    // override the physics state.
    for (int step = 0; step < 5; ++step) {
        engine::PhysicsWorld::Instance().Step(0.02f);
    }

    std::vector<engine::Rigidbody*> called;
    handle.ResetRigidbodies([&called](engine::Rigidbody& body) { called.push_back(&body); });

    for (std::size_t i = 0; i < bodies.size(); ++i) {
        ExpectRestored(i);
    }
    // The callback runs once per body, in the order of recording.
    EXPECT_EQ(called, bodies);
}

TEST_F(RigidbodiesHandleTest, RecordingAgainReplacesTheSnapshot) {
    RigidbodiesHandle handle;
    handle.RecordRigidbodies(bodies);
    // The first box is moved before the second recording: that pose is the one kept.
    engine::Transform& first = bodies[0]->GetTransform();
    first.SetLocalPosition({-3, 0.5f, 2});
    handle.RecordRigidbodies(std::vector<engine::Rigidbody*>{bodies[0], bodies[1]});
    ASSERT_EQ(handle.Rigidbodies().size(), 2u);
    // The four origin lists run parallel to the bodies, so a second recording has to shrink them
    // together with the body list.
    for (std::size_t size : {handle.OriginPositions().size(), handle.OriginRotations().size(),
                             handle.OriginLocalScales().size(), handle.OriginParents().size()}) {
        EXPECT_EQ(size, 2u);
    }
    SendFlying(bodies[0]);
    SendFlying(bodies[2]);

    handle.ResetRigidbodies();

    EXPECT_TRUE(VectorsNear(first.LocalPosition(), {-3, 0.5f, 2}));
    EXPECT_EQ(first.Parent(), &group->GetTransform());
    // No longer in the snapshot, so it stays where it flew.
    EXPECT_EQ(bodies[2]->GetTransform().Parent(), nullptr);
}

TEST_F(RigidbodiesHandleTest, ABodyDestroyedSinceTheRecordingIsSkippedByTheNextReset) {
    // Whether or not the handle has reset before: every reset looks the objects up again.
    for (const int earlierResets : {0, 1}) {
        SCOPED_TRACE(earlierResets);
        // A fresh world and group per case.
        TearDown();
        SetUp();
        RigidbodiesHandle handle;
        handle.RecordRigidbodies(bodies);
        for (int i = 0; i < earlierResets; ++i) {
            handle.ResetRigidbodies();
        }
        for (engine::Rigidbody* body : bodies) {
            SendFlying(body);
        }
        // Destroy only marks the object and the flush removes it. After that bodies[1] dangles, so
        // only boxes 0 and 2 are checked.
        engine::GameObject::Destroy(&bodies[1]->GetGameObject());
        engine::World::Instance().FlushDestroyed();

        int calls = 0;
        handle.ResetRigidbodies([&calls](engine::Rigidbody&) { ++calls; });

        EXPECT_EQ(calls, 2);
        ExpectRestored(0);
        ExpectRestored(2);
    }
}

TEST_F(RigidbodiesHandleTest, ABodyWhoseParentIsGoneBecomesARoot) {
    RigidbodiesHandle handle;
    handle.RecordRigidbodies(std::vector<engine::Rigidbody*>{bodies[0]});
    // Leaving the group first keeps this box alive when the group is destroyed with the children
    // it still has.
    SendFlying(bodies[0]);
    engine::GameObject::Destroy(group);
    engine::World::Instance().FlushDestroyed();

    handle.ResetRigidbodies();

    const engine::Transform& t = bodies[0]->GetTransform();
    EXPECT_EQ(t.Parent(), nullptr);
    // The recorded local position is applied as it is. Without a parent it is also the world
    // position, so the group's offset of 50 along z is not added.
    EXPECT_TRUE(VectorsNear(t.LocalPosition(), {0, 0.5f, 0}));
    EXPECT_TRUE(bodies[0]->IsSleeping());
}

TEST_F(RigidbodiesHandleTest, AReusedHandleResetsOnlyItsLatestBodiesInTheirOrder) {
    RigidbodiesHandle handle;
    handle.RecordRigidbodies(bodies);
    handle.ResetRigidbodies();
    // The null entry must be dropped without upsetting the order of the others, as the callback
    // list below shows.
    handle.RecordRigidbodies(std::vector<engine::Rigidbody*>{bodies[2], nullptr, bodies[0]});
    for (engine::Rigidbody* body : bodies) {
        SendFlying(body);
    }

    std::vector<engine::Rigidbody*> called;
    handle.ResetRigidbodies([&called](engine::Rigidbody& body) { called.push_back(&body); });

    EXPECT_EQ(called, (std::vector<engine::Rigidbody*>{bodies[2], bodies[0]}));
    ExpectRestored(0);
    ExpectRestored(2);
    // Only in the earlier recording, so it stays where it flew.
    EXPECT_EQ(bodies[1]->GetTransform().Parent(), nullptr);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// Reserving for the three boxes up front must let the recording fill the existing buffers. Equal
// data pointers before and after show that neither list was reallocated.
TEST_F(RigidbodiesHandleTest, AReservedHandleRecordsIntoTheStorageItAlreadyHas) {
    RigidbodiesHandle handle;
    handle.Reserve(bodies.size());
    const engine::Rigidbody* const* bodyStorage = handle.Rigidbodies().data();
    const engine::Vector3* positionStorage = handle.OriginPositions().data();
    // Guards the comparison below, which would mean little if nothing had been allocated.
    ASSERT_NE(bodyStorage, nullptr);

    handle.RecordRigidbodies(bodies);

    EXPECT_EQ(handle.Rigidbodies().data(), bodyStorage);
    EXPECT_EQ(handle.OriginPositions().data(), positionStorage);
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        SendFlying(bodies[i]);
    }
    // Filling reserved storage must not cost correctness, so the usual round trip is repeated.
    handle.ResetRigidbodies();
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        ExpectRestored(i);
    }
}

}  // namespace
}  // namespace game
