/*
 * Checks the arithmetic between local and world poses, and how parent links are made, refused and
 * reordered. Each test starts from the same unlinked pair, a posed parent and a fresh child, links
 * them as it needs and compares the result with numbers worked out by hand. The parent carries a
 * turn, a scale and an offset at once, so steps applied in the wrong order give a different
 * answer. The world singleton is reset after each test, so objects must be created anew for the
 * next one.
 */
#include "engine/scene/Transform.h"

#include <gtest/gtest.h>

#include "engine/math/Quat.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

// Compares axis by axis with a tolerance, since a rotation computed in floats can leave a tiny
// residue where the exact answer is 0.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class TransformTest : public ::testing::Test {
protected:
    void SetUp() override {
        parent = GameObject::Create("Parent");
        child = GameObject::Create("Child");
        // A parent turned right by 90 degrees, scaled by 2, standing at (10, 0, 5).
        parent->GetTransform().SetPosition({10.0f, 0.0f, 5.0f});
        parent->GetTransform().SetRotation(Quat::Euler(0.0f, 90.0f, 0.0f));
        parent->GetTransform().SetLocalScale({2.0f, 2.0f, 2.0f});
    }
    // GoogleTest builds a new fixture for each test, so the pointers below are not used again
    // after this reset.
    void TearDown() override { World::Instance().Reset(); }

    GameObject* parent = nullptr;
    GameObject* child = nullptr;
};

TEST_F(TransformTest, ChildWorldPoseComposesRotationScaleAndTranslationOfItsParent) {
    child->GetTransform().SetParent(&parent->GetTransform(), false);
    // Scale comes first, then rotation, then translation: (0, 1, 3) doubles to (0, 2, 6), turns to
    // (6, 2, 0) and moves by (10, 0, 5) to (16, 2, 5).
    child->GetTransform().SetLocalPosition({0.0f, 1.0f, 3.0f});
    // Local +Z of the parent is world +X; scale 2 doubles the offsets.
    ExpectNear(child->GetTransform().Position(), {16.0f, 2.0f, 5.0f});
    ExpectNear(child->GetTransform().Forward(), {1.0f, 0.0f, 0.0f});
    ExpectNear(child->GetTransform().LossyScale(), {2.0f, 2.0f, 2.0f});
    ExpectNear(parent->GetTransform().TransformPoint({0.0f, 1.0f, 3.0f}), {16.0f, 2.0f, 5.0f});
    // The inverse undoes the steps in reverse: subtracting the position gives (6, 2, 0), turning
    // back gives (0, 2, 6), halving gives (0, 1, 3).
    ExpectNear(parent->GetTransform().InverseTransformPoint({16.0f, 2.0f, 5.0f}),
               {0.0f, 1.0f, 3.0f});
    // Directions ignore scale and translation, vectors ignore only translation.
    ExpectNear(parent->GetTransform().TransformDirection({0.0f, 0.0f, 1.0f}), {1.0f, 0.0f, 0.0f});
    ExpectNear(parent->GetTransform().TransformVector({0.0f, 0.0f, 1.0f}), {2.0f, 0.0f, 0.0f});
    ExpectNear(parent->GetTransform().InverseTransformDirection({1.0f, 0.0f, 0.0f}),
               {0.0f, 0.0f, 1.0f});
    ExpectNear(parent->GetTransform().InverseTransformVector({2.0f, 0.0f, 0.0f}),
               {0.0f, 0.0f, 1.0f});
}

TEST_F(TransformTest, SetParentKeepsWorldPoseOnlyWhenAsked) {
    child->GetTransform().SetPosition({12.0f, 0.0f, 5.0f});
    // Keeping the world pose means solving for new local values. The child is (2, 0, 0) from the
    // parent, which is (0, 0, 2) after turning back and (0, 0, 1) after dividing by the scale; its
    // own scale becomes 1 / 2.
    child->GetTransform().SetParent(&parent->GetTransform(), true);
    ExpectNear(child->GetTransform().Position(), {12.0f, 0.0f, 5.0f});
    ExpectNear(child->GetTransform().LocalPosition(), {0.0f, 0.0f, 1.0f});
    ExpectNear(child->GetTransform().LossyScale(), {1.0f, 1.0f, 1.0f});
    ExpectNear(child->GetTransform().LocalScale(), {0.5f, 0.5f, 0.5f});

    GameObject* other = GameObject::Create("Other");
    // With false the local values stay and the world pose follows from them, so the same local
    // position set by hand reaches the same world point.
    other->GetTransform().SetParent(&parent->GetTransform(), false);
    other->GetTransform().SetLocalPosition({0.0f, 0.0f, 1.0f});
    ExpectNear(other->GetTransform().Position(), {12.0f, 0.0f, 5.0f});

    // Detaching with true folds the parent's scale back in: 0.5 * 2 gives a local scale of 1.
    child->GetTransform().SetParent(nullptr, true);
    ExpectNear(child->GetTransform().Position(), {12.0f, 0.0f, 5.0f});
    ExpectNear(child->GetTransform().LocalScale(), {1.0f, 1.0f, 1.0f});
}

TEST_F(TransformTest, MovingTheParentMovesTheChildAndBumpsItsVersion) {
    child->GetTransform().SetParent(&parent->GetTransform(), false);
    child->GetTransform().SetLocalPosition({0.0f, 0.0f, 1.0f});
    // The version is read before the parent moves, and the child itself is not touched afterwards,
    // so a rise can come only from the parent's change reaching it.
    const auto before = child->GetTransform().WorldVersion();
    parent->GetTransform().SetPosition({0.0f, 0.0f, 0.0f});
    EXPECT_GT(child->GetTransform().WorldVersion(), before);
    ExpectNear(child->GetTransform().Position(), {2.0f, 0.0f, 0.0f});
}

TEST_F(TransformTest, SettingWorldRotationUnderARotatedParent) {
    child->GetTransform().SetParent(&parent->GetTransform(), false);
    // The local rotation has to cancel the parent's turn: -90 degrees about Y, reported as 270.
    // The looser tolerance below suits angles in degrees, which are far larger numbers than unit
    // vectors.
    child->GetTransform().SetRotation(Quat::Identity());
    ExpectNear(child->GetTransform().Forward(), {0.0f, 0.0f, 1.0f});
    ExpectNear(child->GetTransform().LocalEulerAngles(), {0.0f, 270.0f, 0.0f}, 1e-3f);
}

TEST_F(TransformTest, RotateSelfAndWorldDifferUnderATiltedObject) {
    Transform& t = child->GetTransform();
    t.SetRotation(Quat::Euler(0.0f, 0.0f, 90.0f));  // rolled: local +X points up
    t.Rotate({0.0f, 1.0f, 0.0f}, 90.0f, Space::World);
    ExpectNear(t.Forward(), {1.0f, 0.0f, 0.0f});
    // The roll is set again because the first Rotate changed the rotation; both spaces must start
    // from the same pose to be comparable.
    t.SetRotation(Quat::Euler(0.0f, 0.0f, 90.0f));
    t.Rotate({0.0f, 1.0f, 0.0f}, 90.0f, Space::Self);  // about the local up, which is world -X
    ExpectNear(t.Forward(), {0.0f, 1.0f, 0.0f});
}

TEST_F(TransformTest, SetParentRefusesCycles) {
    child->GetTransform().SetParent(&parent->GetTransform());
    // This link would make the parent a descendant of its own child. It is refused without
    // disturbing the existing link, as the two checks below show.
    parent->GetTransform().SetParent(&child->GetTransform());
    EXPECT_EQ(parent->GetTransform().Parent(), nullptr);
    EXPECT_EQ(child->GetTransform().Parent(), &parent->GetTransform());
}

TEST_F(TransformTest, FindWalksChildNamesAndSiblingOrderCanChange) {
    GameObject* body = GameObject::Create("Body");
    GameObject* volume = GameObject::Create("Volume");
    body->GetTransform().SetParent(&parent->GetTransform());
    volume->GetTransform().SetParent(&body->GetTransform());
    // Body was attached before the child, so the child gets index 1 until it is moved to the
    // front.
    child->GetTransform().SetParent(&parent->GetTransform());
    EXPECT_EQ(parent->GetTransform().Find("Body/Volume"), &volume->GetTransform());
    EXPECT_EQ(parent->GetTransform().Find("Body/Missing"), nullptr);
    EXPECT_EQ(parent->GetTransform().Find(""), &parent->GetTransform());
    EXPECT_EQ(child->GetTransform().GetSiblingIndex(), 1);
    child->GetTransform().SetAsFirstSibling();
    EXPECT_EQ(parent->GetTransform().GetChild(0), &child->GetTransform());
    // Volume is two levels below the parent, so both Root and IsChildOf have to climb past Body.
    EXPECT_EQ(&volume->GetTransform().Root(), &parent->GetTransform());
    EXPECT_TRUE(volume->GetTransform().IsChildOf(parent->GetTransform()));
}

}  // namespace
}  // namespace engine
