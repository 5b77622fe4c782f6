/*
 * Checks how the helper turns an instantiated object into an entity: it parents the object under
 * the group's helper object, and returns the GameEntity it finds there or adds one. The fixture
 * resets the shared World after each test.
 */
#include "game/entity/CustomEntityHelper.h"

#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "framework/entity/EntityGroup.h"
#include "game/entity/GameEntity.h"

namespace game {
namespace {

class CustomEntityHelperTest : public ::testing::Test {
protected:
    void TearDown() override { engine::World::Instance().Reset(); }

    // Must be declared before group, because members are initialized in declaration order and
    // group takes this pointer.
    engine::GameObject* helperObject = engine::GameObject::Create("Entity Group - Car");
    framework::EntityGroup group{"Car", 10.0f, 10, 60.0f, 0, helperObject};
    CustomEntityHelper helper;
};

TEST_F(CustomEntityHelperTest, ParentsTheInstanceAndAddsAGameEntityWhenMissing) {
    auto* bare = engine::GameObject::Create("Bare");
    framework::Entity* made = helper.CreateEntity(bare, group);
    ASSERT_NE(dynamic_cast<GameEntity*>(made), nullptr);
    EXPECT_EQ(bare->GetTransform().Parent(), &helperObject->GetTransform());

    auto* carrying = engine::GameObject::Create("Carrying");
    auto* own = carrying->AddComponent<GameEntity>();
    EXPECT_EQ(helper.CreateEntity(carrying, group), own);
    // Still one component: the existing GameEntity was reused, not doubled.
    EXPECT_EQ(carrying->Components().size(), 1u);

    EXPECT_EQ(helper.CreateEntity(nullptr, group), nullptr);
}

}  // namespace
}  // namespace game
