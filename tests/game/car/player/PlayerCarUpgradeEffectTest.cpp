/*
 * Tests the hop the car makes when it is upgraded: its height follows a curve from the game
 * setting while the speed-up effects play. The curve has to be installed before the effect is
 * added. The effect remembers where the car stood, moves it frame by frame and removes itself at
 * the curve's last key, putting the car back and stopping the particles. Other tests cover a
 * restart in mid-hop, early removal and curves without keys.
 */
#include "game/car/player/PlayerCarUpgradeEffect.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/particles/ParticleSystem.h"
#include "tests/game/car/player/PlayerCarSpeedFixture.h"

namespace game::testing {
namespace {

// Up to 2 at half a second and down again at 1 s.
constexpr const char* kHop = R"({"keys": [[0, 0, 0, 0], [0.5, 2, 0, 0], [1, 0, 0, 0]]})";

class PlayerCarUpgradeEffectTest : public PlayerCarSpeedFixture {
protected:
    static engine::Vector3 Position(const PlayerCarEntity* car) {
        return car->CachedTransform()->Position();
    }
};

TEST_F(PlayerCarUpgradeEffectTest, TheCarHopsAlongTheCurveAndLandsWhereItStarted) {
    SetHopCurve(kHop);
    PlayerCarEntity* car = AddCar(5.0f);
    // Only effects that are switched on play.
    Fx(car, "Boost/Right")->GetGameObject().SetActive(false);

    // The effects start as soon as the hop is added, before any frame has run, so the right one
    // had to be switched off beforehand.
    PlayerCarUpgradeEffect::TryAddEffect(car);
    auto* hop = Get<PlayerCarUpgradeEffect>(car);
    ASSERT_NE(hop, nullptr);
    EXPECT_EQ(hop->NitrogenTimer(), 0.0f);
    EXPECT_EQ(hop->PlayerCarOriginPosition(), engine::Vector3(0.0f, 0.0f, 5.0f));
    EXPECT_TRUE(Fx(car, "Boost/Left")->IsEmitting());
    EXPECT_FALSE(Fx(car, "Boost/Right")->IsPlaying());
    EXPECT_FALSE(Fx(car, "Boost/Right/Flame")->IsPlaying());

    // 32 frames of 1/64 s make 0.5 s, the time of the curve's top key.
    Frames(32);
    EXPECT_EQ(Position(car), engine::Vector3(0.0f, 2.0f, 5.0f));
    // Extra particles make the final count meaningful: ending the hop has to clear what is already
    // in the air as well as stop the emission.
    Fx(car, "Boost/Left")->Emit(3);

    // After 32 + 31 = 63 frames the hop is still one frame short of its last key, so the component
    // must be there and the car above the ground.
    Frames(31);
    ASSERT_NE(Get<PlayerCarUpgradeEffect>(car), nullptr);
    EXPECT_GT(Position(car).y, 0.0f);
    Frame();
    EXPECT_EQ(Get<PlayerCarUpgradeEffect>(car), nullptr);
    EXPECT_EQ(Position(car), engine::Vector3(0.0f, 0.0f, 5.0f));
    EXPECT_FALSE(Fx(car, "Boost/Left")->IsEmitting());
    EXPECT_EQ(Fx(car, "Boost/Left")->ParticleCount(), 0);
}

TEST_F(PlayerCarUpgradeEffectTest, ARestartBeginsTheCurveAgainFromTheSameOrigin) {
    SetHopCurve(kHop);
    PlayerCarEntity* car = AddCar(5.0f);
    PlayerCarUpgradeEffect::TryAddEffect(car);
    auto* hop = Get<PlayerCarUpgradeEffect>(car);
    Frames(32);
    ASSERT_EQ(Position(car).y, 2.0f);

    // Restarted at the top of the hop, where y is 2. Taking the origin from the current position
    // would raise the car to 4 and land it at 2, so the first origin has to be kept.
    PlayerCarUpgradeEffect::TryAddEffect(car);
    EXPECT_EQ(Get<PlayerCarUpgradeEffect>(car), hop);
    EXPECT_EQ(hop->NitrogenTimer(), 0.0f);
    EXPECT_EQ(hop->PlayerCarOriginPosition(), engine::Vector3(0.0f, 0.0f, 5.0f));
    Frames(32);
    EXPECT_EQ(Position(car), engine::Vector3(0.0f, 2.0f, 5.0f));
    Frames(32);
    EXPECT_EQ(Get<PlayerCarUpgradeEffect>(car), nullptr);
    EXPECT_EQ(Position(car), engine::Vector3(0.0f, 0.0f, 5.0f));
}

TEST_F(PlayerCarUpgradeEffectTest, RemovingTheHopPutsTheCarBackAtOnce) {
    SetHopCurve(kHop);
    PlayerCarEntity* car = AddCar(5.0f);
    PlayerCarUpgradeEffect::TryAddEffect(car);
    Frames(16);
    ASSERT_GT(Position(car).y, 0.0f);
    // Removal a quarter of a second in must do the same tidying as a finished hop, including the
    // effect nested under the right one.
    car->RemoveComponent(PlayerCarUpgradeEffect::UniqueId());
    EXPECT_EQ(Position(car), engine::Vector3(0.0f, 0.0f, 5.0f));
    EXPECT_FALSE(Fx(car, "Boost/Right/Flame")->IsEmitting());
}

struct DurationCase {
    const char* name;
    const char* curve;
    float seconds;
};

class PlayerCarUpgradeDurationTest : public PlayerCarUpgradeEffectTest,
                                     public ::testing::WithParamInterface<DurationCase> {};

TEST_P(PlayerCarUpgradeDurationTest, TheHopLastsUntilTheCurvesLastKey) {
    SetHopCurve(GetParam().curve);
    // The length comes from the latest key time, not from the key listed last: with keys at 1.5
    // and 0.25 in that order it is 1.5. No keys give 0.
    EXPECT_FLOAT_EQ(PlayerCarUpgradeEffect::Duration(), GetParam().seconds);
}

INSTANTIATE_TEST_SUITE_P(
    Curves, PlayerCarUpgradeDurationTest,
    ::testing::Values(DurationCase{"Hop", kHop, 1.0f},
                      DurationCase{"KeysOutOfOrder",
                                   R"({"keys": [[1.5, 0, 0, 0], [0.25, 3, 0, 0]]})", 1.5f},
                      DurationCase{"NoKeys", R"({"keys": []})", 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerCarUpgradeEffectTest, ACurveWithoutKeysEndsTheHopInItsFirstFrame) {
    SetHopCurve(R"({"keys": []})");
    PlayerCarEntity* car = AddCar(5.0f);
    PlayerCarUpgradeEffect::TryAddEffect(car);
    // Even a hop of zero length is attached first; it takes a frame's update to end it.
    ASSERT_NE(Get<PlayerCarUpgradeEffect>(car), nullptr);
    Frame();
    EXPECT_EQ(Get<PlayerCarUpgradeEffect>(car), nullptr);
    EXPECT_EQ(Position(car), engine::Vector3(0.0f, 0.0f, 5.0f));
}

TEST_F(PlayerCarUpgradeEffectTest, WithoutAGameSettingThereIsNoHop) {
    // SetHopCurve is not called here, so the duration has to come out as 0 without a setting to
    // read.
    EXPECT_EQ(PlayerCarUpgradeEffect::Duration(), 0.0f);
}

}  // namespace
}  // namespace game::testing
