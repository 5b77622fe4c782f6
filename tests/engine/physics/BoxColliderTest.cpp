/*
 * Builds small scenes of box colliders and checks, largely with rays, that physics queries follow
 * the current state of a collider, its object and its parents. Many tests reduce a ray to the name
 * of the first object hit, so a wrong answer also shows which box was found instead. Colliders are
 * counted in the single PhysicsWorld instance, so the exact counts hold only if a test starts
 * without leftovers from another.
 */
#include "engine/physics/BoxCollider.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "tests/engine/math/MathTestHelpers.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

namespace engine {
namespace {

using testing::VectorsNear;

class BoxColliderTest : public testing::PhysicsTest {
protected:
    // What a ray from z = -10 along +Z through (x, 0) hits first.
    static std::string HitAlongZ(float x = 0.0f, std::uint32_t mask = Physics::kAllLayers) {
        RaycastHit hit;
        // The result of Raycast is not looked at; a test that expects a miss compares the name
        // with the empty string.
        Physics::Raycast({x, 0, -10}, {0, 0, 1}, hit, 100.0f, mask);
        return NameOf(hit.collider);
    }
};

// One way to take a box out of the ray's path; the name labels the case in a failure.
struct ChangeCase {
    const char* name;
    std::function<void(BoxCollider&)> change;
};

// Every change is seen by the very next query, with no step or frame in between.
TEST_F(BoxColliderTest, ChangesAreSeenByTheNextQuery) {
    // Returns the new parent so that a case can change it afterwards and leave the box alone,
    // which shows that the change reaches the child's collider.
    const auto reparent = [](BoxCollider& c) {
        GameObject* parent = GameObject::Create("Parent");
        c.GetTransform().SetParent(&parent->GetTransform());
        return parent;
    };
    const ChangeCase cases[] = {
        {"disabled", [](BoxCollider& c) { c.SetEnabled(false); }},
        {"object deactivated", [](BoxCollider& c) { c.GetGameObject().SetActive(false); }},
        {"parent deactivated", [&](BoxCollider& c) { reparent(c)->SetActive(false); }},
        {"moved aside",
         [](BoxCollider& c) {
             c.GetTransform().SetPosition({5, 0, 0});
         }},
        {"moved by its parent",
         [&](BoxCollider& c) {
             reparent(c)->GetTransform().SetPosition({0, 7, 0});
         }},
        {"layer left the mask", [](BoxCollider& c) { c.GetGameObject().SetLayer(9); }},
        {"centre moved off the line",
         [](BoxCollider& c) {
             c.SetCenter({0, 3, 0});
         }},
        {"shrunk to a sliver",
         [](BoxCollider& c) {
             // The half width becomes 0.05, well short of the ray at x = 0.3.
             c.SetSize({0.1f, 0.1f, 0.1f});
         }},
    };
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases run in one test body, for which gtest calls SetUp just once, so each further
        // case has to call it itself. A box kept from the case before could otherwise answer the
        // ray.
        SetUp();
        BoxCollider* box = MakeBox("Box", {0, 0, 0}, {1, 1, 1}, 3);
        MakeBox("Back", {0, 0, 20}, {1, 1, 1}, 3);
        // Off the centre line, so a shrunk box is missed too.
        const float x = 0.3f;
        const std::uint32_t mask = 1u << 3;
        // Proves that the box blocked the ray before the change. Afterwards the ray must reach
        // "Back", which tells a removed box from a ray that finds nothing at all.
        ASSERT_EQ(HitAlongZ(x, mask), "Box");
        c.change(*box);
        EXPECT_EQ(HitAlongZ(x, mask), "Back");
    }
}

TEST_F(BoxColliderTest, ReenabledAndReactivatedCollidersComeBack) {
    BoxCollider* box = MakeBox("Box", {0, 0, 0}, {1, 1, 1});
    box->SetEnabled(false);
    box->GetGameObject().SetActive(false);
    // The component switch and the object switch are independent: with both off, turning one on
    // again is not enough.
    EXPECT_EQ(HitAlongZ(), "");
    box->SetEnabled(true);
    EXPECT_EQ(HitAlongZ(), "");
    box->GetGameObject().SetActive(true);
    EXPECT_EQ(HitAlongZ(), "Box");
    // Leaving and rejoining must end in one registration, not a second one beside the first.
    EXPECT_EQ(PhysicsWorld::Instance().ColliderCount(), 1);
}

TEST_F(BoxColliderTest, AColliderOnAnInactiveObjectJoinsWhenActivated) {
    GameObject* object = GameObject::Create("Late");
    object->SetActive(false);
    // The object is already inactive when the component is added, so joining has to happen on
    // activation.
    object->AddComponent<BoxCollider>();
    EXPECT_EQ(PhysicsWorld::Instance().ColliderCount(), 0);
    EXPECT_EQ(HitAlongZ(), "");
    object->SetActive(true);
    EXPECT_EQ(HitAlongZ(), "Late");
}

TEST_F(BoxColliderTest, DestroyedCollidersLeaveAtTheEndOfTheFrame) {
    BoxCollider* box = MakeBox("Box", {0, 0, 0}, {1, 1, 1});
    GameObject::Destroy(&box->GetGameObject());
    EXPECT_EQ(HitAlongZ(), "Box");  // destruction is deferred like everything else
    // This is where the object really goes, so the box pointer must not be used from here on.
    World::Instance().FlushDestroyed();
    EXPECT_EQ(HitAlongZ(), "");
    EXPECT_EQ(PhysicsWorld::Instance().ColliderCount(), 0);
}

TEST_F(BoxColliderTest, ManyMovesKeepTheQueryTreeRight) {
    std::vector<BoxCollider*> boxes;
    for (int i = 0; i < 40; ++i) {
        boxes.push_back(MakeBox(
            "Box" + std::to_string(i),
            {static_cast<float>(i % 8) * 3.0f, 0, static_cast<float>(i / 8) * 3.0f}, {1, 1, 1}));
    }
    // Shuffle every box around (small and large moves), then check each one is exactly where
    // a ray says.
    for (int round = 0; round < 5; ++round) {
        for (int i = 0; i < 40; ++i) {
            // 7 and 40 share no factor, so in each round the 40 boxes take 40 different slots, 3
            // units apart, and no box hides another. In round 0, box 6 gets slot 42 % 40 = 2,
            // which is x = 6. The height rises to 0.2 at most, so the ray at y = 0 still meets a
            // box of half height 0.5.
            const float x = static_cast<float>((i * 7 + round * 3) % 40) * 3.0f;
            boxes[static_cast<std::size_t>(i)]->GetTransform().SetPosition(
                {x, static_cast<float>(round) * 0.05f, 0});
        }
        for (int i = 0; i < 40; ++i) {
            const float x = static_cast<float>((i * 7 + round * 3) % 40) * 3.0f;
            ASSERT_EQ(HitAlongZ(x), "Box" + std::to_string(i)) << "round " << round;
        }
    }
}

TEST_F(BoxColliderTest, FollowsTheLossyScaleOfItsParents) {
    GameObject* parent = GameObject::Create("Parent");
    parent->GetTransform().SetLocalScale({2, 1, -3});  // a mirrored axis counts by magnitude
    parent->GetTransform().SetPosition({0, 0, 10});
    BoxCollider* child = MakeBox("Child", {0, 0, 0}, {1, 1, 1});
    // Passing false keeps the local pose, so the child lands on the parent's origin at z = 10 and
    // takes on its scale: the unit box becomes 2 x 1 x 3 in the world.
    child->GetTransform().SetParent(&parent->GetTransform(), false);
    child->SetCenter({0.5f, 0, 0});  // local, so 1 unit along world X

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({10, 0, 10}, {-1, 0, 0}, hit));
    EXPECT_NEAR(hit.point.x, 2.0f, 1e-5f);  // centre 1, half width 1
    ASSERT_TRUE(Physics::Raycast({1, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.point.z, 8.5f, 1e-5f);  // half depth 1.5

    const Bounds bounds = child->Bounds();
    EXPECT_TRUE(VectorsNear(bounds.Center(), {1, 0, 10}));
    EXPECT_TRUE(VectorsNear(bounds.Extents(), {1, 0.5f, 1.5f}));
    EXPECT_TRUE(VectorsNear(child->WorldCenter(), {1, 0, 10}));

    // Yawing the parent a quarter turn swaps the footprint.
    parent->GetTransform().SetRotation(Quat::AngleAxis(90.0f, {0, 1, 0}));
    EXPECT_TRUE(VectorsNear(child->Bounds().Extents(), {1.5f, 0.5f, 1}, 1e-5f));
    // The quarter turn about Y carries +X to -Z, so the centre offset of 1 now points back towards
    // the ray's origin.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.point.z, 8.0f, 1e-5f);  // centre now at z = 9, half depth 1
}

TEST_F(BoxColliderTest, AttachedRigidbodyIsTheNearestOneUpTheHierarchy) {
    GameObject* root = GameObject::Create("Root");
    auto* rootBody = root->AddComponent<Rigidbody>();
    GameObject* middle = GameObject::Create("Middle");
    middle->GetTransform().SetParent(&root->GetTransform());
    GameObject* leaf = GameObject::Create("Leaf");
    leaf->GetTransform().SetParent(&middle->GetTransform());
    auto* leafCollider = leaf->AddComponent<BoxCollider>();
    auto* rootCollider = root->AddComponent<BoxCollider>();
    EXPECT_EQ(leafCollider->AttachedRigidbody(), rootBody);
    EXPECT_EQ(rootCollider->AttachedRigidbody(), rootBody);
    // The body is added after the collider was already asked, so the answer has to follow later
    // changes in the hierarchy.
    auto* middleBody = middle->AddComponent<Rigidbody>();
    EXPECT_EQ(leafCollider->AttachedRigidbody(), middleBody);
    EXPECT_EQ(MakeBox("Loose", {}, {1, 1, 1})->AttachedRigidbody(), nullptr);
}

TEST_F(BoxColliderTest, RefusesNonFiniteValues) {
    BoxCollider* box = MakeBox("Box", {}, {1, 1, 1});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_THROW(box->SetSize({nan, 1, 1}), std::invalid_argument);
    EXPECT_THROW(box->SetCenter({0, std::numeric_limits<float>::infinity(), 0}),
                 std::invalid_argument);
    // A refused value must leave the old size in place.
    EXPECT_EQ(box->Size(), Vector3(1.0f));
}

}  // namespace
}  // namespace engine
