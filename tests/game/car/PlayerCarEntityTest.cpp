/*
 * Builds player cars from small JSON templates and checks that the setting and particle effects
 * named there reach the entity, and what showing the car does to those effects. MakeCar returns a
 * car that is initialised but not yet shown, so a test can set up the effects before it calls
 * InternalShow. FxAt finds an effect by its place in the object tree, independently of the entity,
 * which gives the tests something to compare the entity's own pointers with.
 */
#include "game/car/PlayerCarEntity.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Transform.h"
#include "tests/game/car/CarTestSupport.h"

namespace game::car_test {
namespace {

class PlayerCarEntityTest : public CarContentTest {
protected:
    // The 33 differs from the field's default of 10, so a car that ignored its setting would be
    // noticed. Sparks is named in none of the entity's fields, so only a reset that includes
    // children reaches it.
    PlayerCarEntity* MakeCar() {
        const std::string setting = WriteSetting(
            "Player", "PlayerCarSetting", R"({"speedProperty": {"normalMaxForwardSpeed": 33}})");
        return MakeEntity<PlayerCarEntity>("Player", R"({"name": "Player", "components": [
            {"type": "PlayerCarEntity", "playerCarSetting": ")" +
                                                         setting + R"(",
             "collideFx": "@CollideFx", "speedUpFxs": ["@Boost/Left", "@Boost/Right"]}],
            "children": [
                {"name": "CollideFx", "components": [{"type": "TestParticleSystem"}],
                 "children": [{"name": "Sparks", "components": [{"type": "TestParticleSystem"}]}]},
                {"name": "Boost", "children": [
                    {"name": "Left", "components": [{"type": "TestParticleSystem"}]},
                    {"name": "Right", "components": [{"type": "TestParticleSystem"}]}]}]})");
    }

    // The path starts below the car's root and must name an existing child, because the result of
    // Find is used at once.
    static engine::ParticleSystem* FxAt(PlayerCarEntity& car, const char* path) {
        return car.GetTransform()
            .Find(path)
            ->GetGameObject()
            .GetComponent<engine::ParticleSystem>();
    }
};

TEST_F(PlayerCarEntityTest, TheTemplateSetsTheSettingAndTheEffects) {
    PlayerCarEntity* car = MakeCar();
    ASSERT_NE(car, nullptr);
    EXPECT_FLOAT_EQ(car->PlayerCarSetting().SpeedProperty().NormalMaxForwardSpeed(), 33.0f);
    EXPECT_EQ(car->CollideFx(), FxAt(*car, "CollideFx"));
    // The interface answers the same effect.
    EXPECT_EQ(static_cast<ICarCollideEffect*>(car)->CollideFx(), FxAt(*car, "CollideFx"));
    // Vectors compare element by element, so the order of the template's list counts too.
    EXPECT_EQ(car->SpeedUpFxs(), (std::vector<engine::ParticleSystem*>{FxAt(*car, "Boost/Left"),
                                                                       FxAt(*car, "Boost/Right")}));
}

TEST_F(PlayerCarEntityTest, ShowingTheCarStopsAndClearsTheCollisionBurstChildrenIncluded) {
    PlayerCarEntity* car = MakeCar();
    ASSERT_NE(car, nullptr);
    engine::ParticleSystem* burst = FxAt(*car, "CollideFx");
    engine::ParticleSystem* sparks = FxAt(*car, "CollideFx/Sparks");
    engine::ParticleSystem* boost = FxAt(*car, "Boost/Left");
    // Without running emission and live particles beforehand, the checks after the show would pass
    // even if nothing had been reset.
    for (engine::ParticleSystem* fx : {burst, sparks, boost}) {
        fx->Play(false);
        fx->Emit(4);
    }

    car->InternalShow(nullptr);

    EXPECT_TRUE(car->Available());
    for (engine::ParticleSystem* fx : {burst, sparks}) {
        EXPECT_FALSE(fx->IsEmitting());
        EXPECT_EQ(fx->ParticleCount(), 0);
    }
    // Only the collision burst is reset; the boost effects belong to the boost.
    EXPECT_TRUE(boost->IsEmitting());
    EXPECT_EQ(boost->ParticleCount(), 4);
}

TEST_F(PlayerCarEntityTest, ACarWithoutACollisionBurstShowsAsUsual) {
    const std::string setting = WriteSetting("Player", "PlayerCarSetting");
    // The template leaves collideFx out, so the show has to cope with a null effect.
    auto* car = MakeEntity<PlayerCarEntity>(
        "Plain",
        R"({"components": [{"type": "PlayerCarEntity", "playerCarSetting": ")" + setting + "\"}]}");
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->CollideFx(), nullptr);
    car->InternalShow(nullptr);
    EXPECT_TRUE(car->Available());
}

}  // namespace
}  // namespace game::car_test
