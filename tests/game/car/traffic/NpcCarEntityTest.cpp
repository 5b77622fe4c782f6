/*
 * Checks what a traffic car entity sets up from its template and what it resets when shown. One
 * test runs init and show as separate steps and disturbs the body in between, as a car taken back
 * into use would be; the other reads the car through the interface that the player's push works
 * with.
 */
#include "game/car/traffic/NpcCarEntity.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/animation/Animator.h"
#include "engine/math/Quat.h"
#include "engine/scene/Transform.h"
#include "game/car/ICollideByPlayerPushEffect.h"
#include "tests/engine/math/MathTestHelpers.h"
#include "tests/game/car/CarTestSupport.h"

namespace game::car_test {
namespace {

using NpcCarEntityTest = CarContentTest;

// Closes the root object, so the text before it must end with a comma after the components array.
constexpr const char* kChildren = R"(
    "children": [{"name": "Body", "components": [{"type": "TestAnimator"}]}]})";

TEST_F(NpcCarEntityTest, AReusedCarDrivesAgainWithItsAnimatorOffAndItsBodyStraight) {
    const std::string setting =
        WriteSetting("Npc", "NpcCarSetting", R"({"collideParameter": {"sideDeviateDistance": 4}})");
    // Instantiated by hand so that init and show can be called apart, leaving room to disturb the
    // car between them.
    engine::GameObject* root = Instantiate(
        "Npc", R"({"name": "Npc", "components": [{"type": "NpcCarEntity", "npcCarSetting": ")" +
                   setting + R"(", "bodyRoot": "@Body", "animator": "@Body",
                   "forwardSpeed": 12}],)" +
                   kChildren);
    auto* car = root->GetComponent<NpcCarEntity>();
    ASSERT_NE(car, nullptr);
    car->InternalInit(nullptr);
    EXPECT_FLOAT_EQ(car->ForwardSpeed(), 12.0f);
    // Left wrecked and swung by its last run.
    car->Animator()->SetEnabled(true);
    car->BodyRoot()->SetLocalRotation(engine::Quat::Euler(10, 30, 5));

    // Show has to undo both changes made above, because init has already run and cannot be what
    // resets them.
    car->InternalShow(nullptr);

    EXPECT_FALSE(car->Animator()->Enabled());
    EXPECT_TRUE(
        engine::testing::RotationsNear(car->BodyRoot()->LocalRotation(), engine::Quat::Identity()));
}

TEST_F(NpcCarEntityTest, ThePushSeesTheBodyAndTheCollideParameterOfTheSetting) {
    const std::string setting =
        WriteSetting("Npc", "NpcCarSetting", R"({"collideParameter": {"sideDeviateDistance": 4}})");
    auto* car = MakeEntity<NpcCarEntity>(
        "Npc", R"({"name": "Npc", "components": [{"type": "NpcCarEntity", "npcCarSetting": ")" +
                   setting + R"(", "bodyRoot": "@Body"}],)" + kChildren);
    ASSERT_NE(car, nullptr);
    // Read through the interface, so the test covers what the push sees and not just the entity's
    // own getters.
    const ICollideByPlayerPushEffect& push = *car;
    EXPECT_EQ(push.BodyRoot(), car->GetTransform().Find("Body"));
    EXPECT_FLOAT_EQ(push.CollideParameter().SideDeviateDistance(), 4.0f);
    // A template that leaves the speed out drives at the default cruising speed.
    EXPECT_FLOAT_EQ(car->ForwardSpeed(), 10.0f);
}

}  // namespace
}  // namespace game::car_test
