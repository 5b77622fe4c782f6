/*
 * Checks that an entity logic component remembers its object's transform and parent on
 * initialisation, and that showing and hiding it drive its availability and the object's active
 * flag.
 */
#include "framework/entity/EntityLogic.h"

#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace framework {
namespace {

class EntityLogicTest : public ::testing::Test {
protected:
    // The world is a shared instance, so it is reset to keep one test's objects out of the next.
    void TearDown() override { engine::World::Instance().Reset(); }
};

TEST_F(EntityLogicTest, InitRemembersTheTransformAndItsParent) {
    auto* group = engine::GameObject::Create("Group");
    auto* object = engine::GameObject::Create("Car");
    object->GetTransform().SetParent(&group->GetTransform());
    auto* logic = object->AddComponent<EntityLogic>();
    EXPECT_EQ(logic->CachedTransform(), nullptr);

    // Attaching the component cached nothing. The parent is set before this call, because the
    // parent is remembered here.
    logic->InternalInit(nullptr);
    EXPECT_EQ(logic->CachedTransform(), &object->GetTransform());
    EXPECT_EQ(logic->ParentAtInit(), &group->GetTransform());
    EXPECT_EQ(logic->Name(), "Car");
}

TEST_F(EntityLogicTest, ShowAndHideDriveAvailabilityAndTheActiveFlag) {
    auto* object = engine::GameObject::Create("Car");
    auto* logic = object->AddComponent<EntityLogic>();
    logic->InternalInit(nullptr);
    EXPECT_FALSE(logic->Available());

    logic->InternalShow(nullptr);
    EXPECT_TRUE(logic->Available());
    EXPECT_TRUE(logic->Visible());
    EXPECT_TRUE(object->ActiveSelf());

    logic->InternalHide(false, nullptr);
    EXPECT_FALSE(logic->Available());
    EXPECT_FALSE(logic->Visible());
    EXPECT_FALSE(object->ActiveSelf());

    logic->InternalShow(nullptr);
    EXPECT_TRUE(object->ActiveSelf());
    // Visibility is separate from availability: the object goes inactive while the logic stays
    // available.
    logic->SetVisible(false);
    EXPECT_FALSE(object->ActiveSelf());
    EXPECT_TRUE(logic->Available());
}

}  // namespace
}  // namespace framework
