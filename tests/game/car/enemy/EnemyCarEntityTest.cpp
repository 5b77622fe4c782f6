/*
 * Builds an enemy car from a template with an animator and two effects, and checks that its
 * initialisation switches the animator off and clears the ram effect with its child, while the
 * crash effect is left running.
 */
#include "game/car/enemy/EnemyCarEntity.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/animation/Animator.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Transform.h"
#include "tests/game/car/CarTestSupport.h"

namespace game::car_test {
namespace {

using EnemyCarEntityTest = CarContentTest;

TEST_F(EnemyCarEntityTest, ANewCarHasItsAnimatorOffAndNoRamBurstShowing) {
    // Written first, because the template below names the setting by the path returned here.
    const std::string setting = WriteSetting(
        "Enemy", "EnemyCarSetting", R"({"crashParameter": {"animationStateNames": ["Spin"]}})");
    engine::GameObject* root = Instantiate("Enemy", R"({"name": "Enemy",
        "components": [{"type": "EnemyCarEntity", "enemyCarSetting": ")" +
                                                        setting + R"(",
                        "animator": "@Body", "collideByPlayerFx": "@RamFx", "crashFx": "@CrashFx"}],
        "children": [
            {"name": "Body", "components": [{"type": "TestAnimator"}]},
            {"name": "RamFx", "components": [{"type": "TestParticleSystem"}],
             "children": [{"name": "Smoke", "components": [{"type": "TestParticleSystem"}]}]},
            {"name": "CrashFx", "components": [{"type": "TestParticleSystem"}]}]})");
    auto* car = root->GetComponent<EnemyCarEntity>();
    ASSERT_NE(car, nullptr);
    engine::Transform& t = root->GetTransform();
    auto fxAt = [&t](const char* path) {
        return t.Find(path)->GetGameObject().GetComponent<engine::ParticleSystem>();
    };
    EXPECT_EQ(car->Animator(), t.Find("Body")->GetGameObject().GetComponent<engine::Animator>());
    EXPECT_EQ(car->CollideByPlayerFx(), fxAt("RamFx"));
    EXPECT_EQ(car->CrashFx(), fxAt("CrashFx"));
    for (const char* path : {"RamFx", "RamFx/Smoke"}) {
        // Gives both ram systems particles, so that the zero counts further down prove they were
        // cleared and were not empty from the start.
        fxAt(path)->Emit(3);
    }
    // The animator has to be on at this point, or finding it off afterwards would prove nothing
    // about the initialisation.
    ASSERT_TRUE(car->Animator()->Enabled());

    car->InternalInit(nullptr);

    EXPECT_FALSE(car->Animator()->Enabled());
    for (const char* path : {"RamFx", "RamFx/Smoke"}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(fxAt(path)->IsEmitting());
        EXPECT_EQ(fxAt(path)->ParticleCount(), 0);
    }
    // The crash effect is the counter-check: only the ram effect's systems are stopped, not every
    // particle system under the car.
    EXPECT_TRUE(fxAt("CrashFx")->IsEmitting());
    EXPECT_EQ(car->EnemyCarSetting().CrashParameter().AnimationStateNames(),
              (std::vector<std::string>{"Spin"}));
}

}  // namespace
}  // namespace game::car_test
