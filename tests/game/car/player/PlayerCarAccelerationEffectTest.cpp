/*
 * Measures the boost a strip gives: how long it lasts, the speed it brings and the particle
 * effects that play with it. Race equips the car and StripUnder lays a strip for the next frame,
 * so the boosts here start through the detector and not by attaching the effect by hand. The boost
 * levels are set before the strip is taken, since the duration follows them. Lengths are counted
 * in frames and compared within one frame.
 */
#include "game/car/player/PlayerCarAccelerationEffect.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/particles/ParticleSystem.h"
#include "game/car/player/PlayerCarAccelerationAreaDetector.h"
#include "game/car/player/PlayerCarChasePositionEvaluate.h"
#include "game/car/player/PlayerCarForwardMovement.h"
#include "game/car/player/PlayerCarInRaceForwardSpeedUpdater.h"
#include "tests/game/car/player/PlayerCarSpeedFixture.h"

namespace game::testing {
namespace {

class PlayerCarAccelerationEffectTest : public PlayerCarSpeedFixture {
protected:
    // The race set with a strip detector, cruising at 10.
    PlayerCarInRaceForwardSpeedUpdater* Race(PlayerCarEntity* car) {
        car->AddComponent(new PlayerCarAccelerationAreaDetector());
        auto* updater = new PlayerCarInRaceForwardSpeedUpdater();
        // Both speeds start at the cruising 10, so a later change of speed comes from the boost
        // and not from the car still getting up to speed.
        updater->SetVirtualForwardSpeed(10.0f);
        updater->SetRealForwardSpeed(10.0f);
        car->AddComponent(updater);
        car->AddComponent(new PlayerCarChasePositionEvaluate());
        car->AddComponent(new PlayerCarForwardMovement());
        return updater;
    }
    // A strip right under the car's body, taken in the next frame.
    void StripUnder(const PlayerCarEntity* car) { AddStrip(Z(car) - 0.5f); }

    // Frames from now until the boost is gone, each one counted; the boost must be running.
    int FramesUntilBoostEnds(const PlayerCarEntity* car) {
        int frames = 0;
        // The cap of 1000 frames, over 15 s, stops the loop if a boost never ends. Without a
        // running boost the result is 0.
        while (Boosting(car) && frames < 1000) {
            Frame();
            ++frames;
        }
        return frames;
    }
};

struct DurationCase {
    const char* name;
    int boostLevel;
    int upgradesThisLevel;
    int requiredLevel;
    float seconds;
};

class PlayerCarBoostDurationTest : public PlayerCarAccelerationEffectTest,
                                   public ::testing::WithParamInterface<DurationCase> {};

TEST_P(PlayerCarBoostDurationTest, TheLevelsBoostDurationFollowsTheBoostLevels) {
    const DurationCase& levels = GetParam();
    // A player car has to be there before the levels are set, or the duration would stay as it
    // was.
    AddCar();
    SetBoostLevels(levels.boostLevel, levels.upgradesThisLevel, levels.requiredLevel);
    EXPECT_FLOAT_EQ(PlayerCarAccelerationEffect::CurrentLevelBoostDuration(), levels.seconds);
}

TEST_P(PlayerCarBoostDurationTest, AStripGivesOneBoostOfThatDurationWithTheEffectsPlaying) {
    const DurationCase& levels = GetParam();
    PlayerCarEntity* car = AddCar();
    SetBoostLevels(levels.boostLevel, levels.upgradesThisLevel, levels.requiredLevel);
    PlayerCarInRaceForwardSpeedUpdater* updater = Race(car);
    Frame();
    StripUnder(car);

    Frame();  // the strip frame counts towards the boost
    ASSERT_TRUE(Boosting(car));
    // The speed jumps from 10 to 20 in the strip's own frame, with no ramp.
    EXPECT_EQ(updater->RealForwardSpeed(), 20.0f);
    // The flame sits under Boost/Right, so the list also checks that starting and stopping reach a
    // nested particle system.
    for (const char* fx : {"Boost/Left", "Boost/Right", "Boost/Right/Flame"}) {
        EXPECT_TRUE(Fx(car, fx)->IsEmitting()) << fx;
    }
    // The 1 is the strip's frame, which has already run. A boost of 1.6 s is 102.4 frames, so 102
    // or 103 pass.
    const int frames = 1 + FramesUntilBoostEnds(car);
    EXPECT_NEAR(frames * kFrame, levels.seconds, kFrame);
    for (const char* fx : {"Boost/Left", "Boost/Right", "Boost/Right/Flame"}) {
        EXPECT_FALSE(Fx(car, fx)->IsEmitting()) << fx;
    }
    // Back towards cruising speed at the normal rate.
    EXPECT_FLOAT_EQ(updater->RealForwardSpeed(), 20.0f - 10.0f * kFrame);
}

// Level 4 of 5 is one short and gives 1.8 s; level 1 is four short and gives 1.6 s, just one more
// step of 0.2 below the 2 s both start from. Level 6 with one bought stood at the required 5
// before, so its extra 0.2 s comes from the bought level.
INSTANTIATE_TEST_SUITE_P(Levels, PlayerCarBoostDurationTest,
                         ::testing::Values(
                             // Far below the requirement: only two levels' worth is taken off.
                             DurationCase{"LevelOneOfFive", 1, 0, 5, 1.6f},
                             // Three above it plus two bought now, past the 3 s cap.
                             DurationCase{"LevelTenTwoBoughtOfFive", 10, 2, 5, 3.0f},
                             // A bought level counts once, with its own factor.
                             DurationCase{"LevelSixOneBoughtOfFive", 6, 1, 5, 2.2f},
                             DurationCase{"LevelFourOfFive", 4, 0, 5, 1.8f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerCarAccelerationEffectTest, WithoutAPlayerCarTheDurationIsLeftAlone) {
    AddCar();
    SetBoostLevels(1, 0, 5);
    // With no player car registered the next levels, worth 3 s in the table above, change nothing,
    // and the 1.6 s set before stands.
    cars->SetPlayerCarForTests(nullptr);
    SetBoostLevels(10, 2, 5);
    EXPECT_FLOAT_EQ(PlayerCarAccelerationEffect::CurrentLevelBoostDuration(), 1.6f);
}

TEST_F(PlayerCarAccelerationEffectTest, ASecondStripRestartsTheFullDurationInsteadOfAddingUp) {
    PlayerCarEntity* car = AddCar();
    SetBoostLevels(1, 0, 5);  // 1.6 s
    Race(car);
    Frame();
    StripUnder(car);
    // One second passes, the strip's frame included, which leaves about 0.6 s. Adding up would
    // then give about 2.2 s instead of a fresh 1.6 s.
    Frames(64);
    PlayerCarAccelerationEffect* boost = Get<PlayerCarAccelerationEffect>(car);
    ASSERT_NE(boost, nullptr);

    // The car has driven on since the first strip, so the new one is laid at its present position.
    StripUnder(car);
    Frame();
    // The running effect is restarted in place; a second strip does not swap in a new component.
    EXPECT_EQ(Get<PlayerCarAccelerationEffect>(car), boost);
    EXPECT_FLOAT_EQ(boost->RemainedSeconds(), 1.6f - kFrame);
    const int frames = 1 + FramesUntilBoostEnds(car);
    EXPECT_NEAR(frames * kFrame, 1.6f, kFrame);
}

TEST_F(PlayerCarAccelerationEffectTest, ACarWithoutSpeedUpEffectsStillBoosts) {
    // An empty list is valid content and boosts without particles, unlike a list with a null
    // entry, which gives no boost.
    PlayerCarEntity* car = AddCar(0.0f, kSpeedProperty, "[]");
    SetBoostLevels(1, 0, 5);
    PlayerCarInRaceForwardSpeedUpdater* updater = Race(car);
    StripUnder(car);
    Frame();
    EXPECT_TRUE(Boosting(car));
    EXPECT_EQ(updater->RealForwardSpeed(), 20.0f);
}

TEST_F(PlayerCarAccelerationEffectTest, ACarDestroyedMidBoostLeavesItsGoneEffectsAlone) {
    PlayerCarEntity* car = AddCar();
    SetBoostLevels(1, 0, 5);
    Race(car);
    StripUnder(car);
    Frame();
    ASSERT_TRUE(Boosting(car));
    // Its child objects, the effects among them, go before the entity's own components.
    engine::GameObject::Destroy(&car->GetGameObject());
    // Clears the registered pointer before the next frame, so that nothing reaches the destroyed
    // car through it.
    cars->SetPlayerCarForTests(nullptr);
    // Nothing is compared after this: the test passes when the destruction and one more frame run
    // through without touching the effects that are gone.
    Frame();
}

}  // namespace
}  // namespace game::testing
