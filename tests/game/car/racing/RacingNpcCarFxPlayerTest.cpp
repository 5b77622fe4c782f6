/*
 * Checks that the fx player answers a ram, fired on the car's own channel, by playing the car's
 * hit effect together with its child effect. After its removal the same event plays nothing, and a
 * car without a hit effect takes it without an error.
 */
#include "game/car/racing/RacingNpcCarFxPlayer.h"

#include <gtest/gtest.h>

#include "engine/particles/ParticleSystem.h"
#include "tests/game/car/racing/RacingNpcCarFixture.h"

namespace game::testing {
namespace {

class RacingNpcCarFxPlayerTest : public RacingNpcCarFixture {
protected:
    // Valid just for opponents added with withFx, since others lack the Body/Fx/Smoke object.
    static engine::ParticleSystem* Smoke(const RacingNpcCarEntity* car) {
        return car->CachedTransform()
            ->Find("Body/Fx/Smoke")
            ->GetGameObject()
            .GetComponent<engine::ParticleSystem>();
    }
};

TEST_F(RacingNpcCarFxPlayerTest, ARamPlaysTheHitEffectWithItsChildren) {
    RacingNpcCarEntity* car = AddOpponent({0.0f, 0.0f, 10.0f}, "{}", "", true);
    car->AddComponent(new RacingNpcCarFxPlayer());
    ASSERT_NE(car->CollideFx(), nullptr);
    // A frame passes first to show that attaching the component does not start the effect.
    Frame();
    EXPECT_FALSE(car->CollideFx()->IsPlaying());
    EXPECT_FALSE(Smoke(car)->IsPlaying());
    Ram(car);
    EXPECT_TRUE(car->CollideFx()->IsPlaying());
    EXPECT_TRUE(Smoke(car)->IsPlaying());
}

TEST_F(RacingNpcCarFxPlayerTest, OnceRemovedItPlaysNothing) {
    RacingNpcCarEntity* car = AddOpponent({0.0f, 0.0f, 10.0f}, "{}", "", true);
    car->AddComponent(new RacingNpcCarFxPlayer());
    car->RemoveComponent(RacingNpcCarFxPlayer::UniqueId());
    Frame();
    Ram(car);
    // The car still has its effect, so the silence comes from the removed component.
    EXPECT_FALSE(car->CollideFx()->IsPlaying());
    EXPECT_FALSE(Smoke(car)->IsPlaying());
}

TEST_F(RacingNpcCarFxPlayerTest, ACarWithoutAHitEffectTakesTheRamQuietly) {
    RacingNpcCarEntity* car = AddOpponent({0.0f, 0.0f, 10.0f});
    car->AddComponent(new RacingNpcCarFxPlayer());
    ASSERT_EQ(car->CollideFx(), nullptr);
    EXPECT_NO_THROW(Ram(car));
    EXPECT_NE(Part<RacingNpcCarFxPlayer>(car), nullptr);
}

}  // namespace
}  // namespace game::testing
