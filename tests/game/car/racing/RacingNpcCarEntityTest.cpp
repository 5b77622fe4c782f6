/*
 * Checks how an opponent entity reads its template and what showing it does. Each test writes a
 * setting asset, builds the car from JSON that names the asset, and then calls InternalShow by
 * hand. The first test fills in the optional fields and leaves particles alive before the show;
 * the second omits those fields and expects defaults.
 */
#include "game/car/racing/RacingNpcCarEntity.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Transform.h"
#include "game/car/ICollideByPlayerPushEffect.h"
#include "tests/game/car/CarTestSupport.h"

namespace game::car_test {
namespace {

using RacingNpcCarEntityTest = CarContentTest;

TEST_F(RacingNpcCarEntityTest, ShowingTheCarClearsItsRamBurstAndThePushSeesItsSetting) {
    const std::string setting = WriteSetting(
        "Racer", "RacingNpcCarSetting", R"({"collideParameter": {"minCollideInterval": 0.5}})");
    // References starting with @ are resolved from the car's root, so @Body/Fx must come out as
    // the particle system that Find("Body/Fx") leads to.
    auto* car = MakeEntity<RacingNpcCarEntity>(
        "Racer", R"({"name": "Racer", "components": [{"type": "RacingNpcCarEntity",
            "racingNpcCarSetting": ")" +
                     setting + R"(", "bodyRoot": "@Body",
            "startTryAheadPlayerDistance": 80, "collideFx": "@Body/Fx"}],
            "children": [{"name": "Body", "children": [
                {"name": "Fx", "components": [{"type": "TestParticleSystem"}],
                 "children": [{"name": "Dust", "components": [{"type": "TestParticleSystem"}]}]}]}]})");
    ASSERT_NE(car, nullptr);
    EXPECT_FLOAT_EQ(car->StartTryAheadPlayerDistance(), 80.0f);
    // The body and the collide parameters are read through the interface, the view a push effect
    // has of the car.
    const ICollideByPlayerPushEffect& push = *car;
    EXPECT_EQ(push.BodyRoot(), car->GetTransform().Find("Body"));
    EXPECT_FLOAT_EQ(push.CollideParameter().MINCollideInterval(), 0.5f);

    engine::ParticleSystem* dust = car->GetTransform()
                                       .Find("Body/Fx/Dust")
                                       ->GetGameObject()
                                       .GetComponent<engine::ParticleSystem>();
    ASSERT_EQ(car->CollideFx(), car->GetTransform()
                                    .Find("Body/Fx")
                                    ->GetGameObject()
                                    .GetComponent<engine::ParticleSystem>());
    // Parent and child both hold particles before the show, so the checks below prove a real
    // clearing and not an effect that was empty anyway.
    car->CollideFx()->Emit(2);
    dust->Emit(2);

    car->InternalShow(nullptr);

    for (engine::ParticleSystem* fx : {car->CollideFx(), dust}) {
        EXPECT_FALSE(fx->IsEmitting());
        EXPECT_EQ(fx->ParticleCount(), 0);
    }
}

TEST_F(RacingNpcCarEntityTest, ATemplateWithoutTheOptionalFieldsKeepsTheDefaultsAndShowsPlainly) {
    // No setting data is passed, so the asset holds whatever WriteSetting uses by default.
    const std::string setting = WriteSetting("PlainRacer", "RacingNpcCarSetting");
    auto* car = MakeEntity<RacingNpcCarEntity>(
        "PlainRacer", R"({"name": "PlainRacer", "components": [{"type": "RacingNpcCarEntity",
            "racingNpcCarSetting": ")" +
                          setting + R"(", "bodyRoot": "@Body"}], "children": [{"name": "Body"}]})");
    ASSERT_NE(car, nullptr);
    EXPECT_FLOAT_EQ(car->StartTryAheadPlayerDistance(), 100.0f);
    // Without collideFx in the template the effect is null, and the show has to skip the clearing.
    EXPECT_EQ(car->CollideFx(), nullptr);
    EXPECT_NO_THROW(car->InternalShow(nullptr));
    EXPECT_TRUE(car->Available());
}

}  // namespace
}  // namespace game::car_test
