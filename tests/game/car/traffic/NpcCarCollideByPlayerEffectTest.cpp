#include "game/car/traffic/NpcCarCollideByPlayerEffect.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "game/car/CarSideMovement.h"
#include "game/car/player/CarPlayerInfoCollector.h"
#include "game/car/player/PlayerCarCollideOtherCarHandle.h"
#include "game/car/traffic/NpcCarControlInput.h"
#include "tests/engine/math/MathTestHelpers.h"
#include "tests/game/car/traffic/TrafficCarFixture.h"

namespace game::testing {
namespace {

class NpcCarCollideByPlayerEffectTest : public TrafficCarFixture {
protected:
    void SetUp() override {
        TrafficCarFixture::SetUp();
        AddRoad();
    }

    // A traffic car at (x, 0, z) on the road, holding its lane with its control input.
    NpcCarEntity* AddHolding(float x, const std::string& settingData = "{}", float z = 20.0f) {
        NpcCarEntity* car = AddTraffic(engine::Vector3(x, 0.0f, z), 10.0f, settingData);
        car->AddComponent(new NpcCarControlInput());
        return car;
    }
    // A ram at offset from the car root.
    static NpcCarCollideByPlayerEffect* Push(NpcCarEntity* car, const engine::Vector3& offset) {
        car->AddComponent(
            new NpcCarCollideByPlayerEffect(car->CachedTransform()->Position() + offset));
        return Part<NpcCarCollideByPlayerEffect>(car);
    }
    static float Target(const CarBaseEntity* car) { return Input(car)->ControlPositionX(); }
};

struct ShoveCase {
    const char* name;
    float carX;
    engine::Vector3 contact;  // from the car root
    float sideDeviateDistance;
    float target;  // the control input's X after the ram
};

class NpcCarShoveTest : public NpcCarCollideByPlayerEffectTest,
                        public ::testing::WithParamInterface<ShoveCase> {};

TEST_P(NpcCarShoveTest, ARamShovesTheTargetAwayFromTheContactWithinTheRoad) {
    const ShoveCase& c = GetParam();
    NpcCarEntity* car = AddHolding(c.carX, R"({"collideParameter": {"sideDeviateDistance": )" +
                                               std::to_string(c.sideDeviateDistance) + "}}");
    ASSERT_FLOAT_EQ(Target(car), c.carX) << "the input holds the lane the car is in";
    Push(car, c.contact);
    EXPECT_FLOAT_EQ(Target(car), c.target);
}

// The default road setting is 20 wide: targets stay within x = -10..10.
INSTANTIATE_TEST_SUITE_P(
    Contacts, NpcCarShoveTest,
    ::testing::Values(
        ShoveCase{"FromTheMinusXSideTowardsPlusX", 0.0f, {-1.0f, 0.7f, 0.0f}, 2.0f, 2.0f},
        ShoveCase{"FromThePlusXSideTowardsMinusX", 3.8f, {1.0f, 0.7f, 1.5f}, 2.0f, 1.8f},
        ShoveCase{"ByTheSettingsDistance", 0.0f, {-1.0f, 0.7f, -2.0f}, 3.5f, 3.5f},
        ShoveCase{"StraightFromBehindNotAtAll", 0.0f, {0.0f, 0.7f, -2.1f}, 2.0f, 0.0f},
        ShoveCase{"OnTheCarsOwnSpotTowardsMinusX", 0.0f, {0.0f, 0.0f, 0.0f}, 2.0f, -2.0f},
        ShoveCase{"NoFurtherThanThePlusXEdge", 9.0f, {-1.0f, 0.7f, 0.0f}, 2.0f, 10.0f},
        ShoveCase{"NoFurtherThanTheMinusXEdge", -9.0f, {1.0f, 0.7f, 0.0f}, 2.0f, -10.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NpcCarCollideByPlayerEffectTest, RepeatedRamsAddUpAndTheCarDrivesOverToTheTarget) {
    NpcCarEntity* car = AddHolding(0.0f);
    Push(car, engine::Vector3(-1.0f, 0.7f, 0.0f));
    Frames(64);
    ASSERT_EQ(Part<NpcCarCollideByPlayerEffect>(car), nullptr) << "the first push is over";
    // From the current target, not from where the car stands (it has no side movement yet).
    Push(car, engine::Vector3(-1.0f, 0.7f, 0.0f));
    EXPECT_FLOAT_EQ(Target(car), 4.0f);
    EXPECT_FLOAT_EQ(X(car), 0.0f);
    car->AddComponent(new CarSideMovement());
    Frames(3 * 64);
    EXPECT_NEAR(X(car), 4.0f, 1e-3f);
}

TEST_F(NpcCarCollideByPlayerEffectTest, ACarWithoutAControlInputIsNotShoved) {
    NpcCarEntity* car = AddTraffic(engine::Vector3(0.0f, 0.0f, 20.0f));
    ASSERT_NE(Push(car, engine::Vector3(-1.0f, 0.7f, 0.0f)), nullptr);
    Frames(64);
    EXPECT_FLOAT_EQ(X(car), 0.0f);
}

struct IntervalCase {
    float minCollideInterval;  // seconds
    int frames;                // of 1/64 s that it lasts
};

class NpcCarPushIntervalTest : public NpcCarCollideByPlayerEffectTest,
                               public ::testing::WithParamInterface<IntervalCase> {};

TEST_P(NpcCarPushIntervalTest, APushLastsTheMinimumCollideInterval) {
    const IntervalCase& c = GetParam();
    NpcCarEntity* car = AddHolding(0.0f, R"({"collideParameter": {"minCollideInterval": )" +
                                             std::to_string(c.minCollideInterval) + "}}");
    const NpcCarCollideByPlayerEffect* push = Push(car, engine::Vector3(-1.0f, 0.7f, 0.0f));
    EXPECT_FLOAT_EQ(push->Timer(), c.minCollideInterval);
    Frame();
    EXPECT_FLOAT_EQ(push->Timer(), c.minCollideInterval - kFrame);
    EXPECT_FLOAT_EQ(push->CollideRotateTimer(), kFrame);
    Frames(c.frames - 2);
    EXPECT_NE(Part<NpcCarCollideByPlayerEffect>(car), nullptr);
    Frame();
    EXPECT_EQ(Part<NpcCarCollideByPlayerEffect>(car), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Intervals, NpcCarPushIntervalTest,
                         ::testing::Values(IntervalCase{1.0f, 64}, IntervalCase{0.25f, 16}));

// Both swing curves rise linearly from 0 to 1 over 2 s, up to a tilt of 30 degrees and a yaw of
// 45 for a ram at 45 degrees off the road axis; the push lasts 1 s.
constexpr const char* kSwingSetting = R"({"collideParameter": {
    "minCollideInterval": 1, "rotateChangeDuration": 2, "maxCollideRotateAngle": 30,
    "collideAngleChangeCurve": {"keys": [[0, 0, 1, 1], [1, 1, 1, 1]]},
    "collideMaxSteerAngle": 45, "maxSteerAngleCorrespondCollideAngle": 45,
    "collideSteerAngleChangeCurve": {"keys": [[0, 0, 1, 1], [1, 1, 1, 1]]}}})";

struct SwingCase {
    const char* name;
    engine::Vector3 contact;  // from the car root
    engine::Vector3 tiltAxis;
    engine::Vector3 steerAxis;
    float steerAngle;  // degrees at the curves' peak
};

class NpcCarSwingTest : public NpcCarCollideByPlayerEffectTest,
                        public ::testing::WithParamInterface<SwingCase> {};

TEST_P(NpcCarSwingTest, TheBodySwingsAlongTheCurvesAndKeepsTheLastSwing) {
    const SwingCase& c = GetParam();
    NpcCarEntity* car = AddHolding(0.0f, kSwingSetting);
    car->BodyRoot()->SetLocalRotation(engine::Quat::Euler(0.0f, 20.0f, 5.0f));
    const NpcCarCollideByPlayerEffect* push = Push(car, c.contact);
    EXPECT_TRUE(
        engine::testing::RotationsNear(car->BodyRoot()->LocalRotation(), engine::Quat::Identity()))
        << "the swing starts from a straight body";
    EXPECT_NEAR(engine::Vec3::Angle(push->LocalCollideRotateAxis(), c.tiltAxis), 0.0f, 1e-3f);
    EXPECT_EQ(push->LocalCollideSteerRotateAxis(), c.steerAxis);
    EXPECT_NEAR(push->MAXSteerRotateAngle(), c.steerAngle, 1e-3f);

    const auto swing = [&](float t) {
        return engine::Quat::AngleAxis(30.0f * t, c.tiltAxis) *
               engine::Quat::AngleAxis(c.steerAngle * t, c.steerAxis);
    };
    Frames(32);
    EXPECT_TRUE(engine::testing::RotationsNear(car->BodyRoot()->LocalRotation(), swing(0.25f)));
    // The push ends after 1 s, half way along the curves, and the body stays as it was then.
    Frames(32);
    ASSERT_EQ(Part<NpcCarCollideByPlayerEffect>(car), nullptr);
    EXPECT_TRUE(engine::testing::RotationsNear(car->BodyRoot()->LocalRotation(), swing(0.5f)));
    Frames(16);
    EXPECT_TRUE(engine::testing::RotationsNear(car->BodyRoot()->LocalRotation(), swing(0.5f)));
}

INSTANTIATE_TEST_SUITE_P(
    Contacts, NpcCarSwingTest,
    ::testing::Values(
        // The tilt axis is square to the ram on the ground; the yaw axis flips with the ram's
        // side and with whether it comes from behind or ahead.
        SwingCase{"FromBehindLeft", {-1.0f, 0.7f, -1.0f}, {1.0f, 0.0f, -1.0f}, {0, -1, 0}, 45.0f},
        SwingCase{"FromBehindRight", {1.0f, 0.7f, -1.0f}, {1.0f, 0.0f, 1.0f}, {0, 1, 0}, 45.0f},
        // Square from the side the ram is twice the reference angle, and the yaw is not clamped.
        SwingCase{"FromTheLeft", {-1.0f, 0.7f, 0.0f}, {0.0f, 0.0f, -1.0f}, {0, -1, 0}, 90.0f},
        SwingCase{"FromAheadLeft", {-1.0f, 0.7f, 1.0f}, {-1.0f, 0.0f, -1.0f}, {0, 1, 0}, 45.0f},
        // On the car's own spot: as if from straight behind.
        SwingCase{"OnTheCarsSpot", {0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {0, 1, 0}, 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NpcCarCollideByPlayerEffectTest, WithTheFlatDefaultCurvesTheBodyDoesNotTurn) {
    NpcCarEntity* car = AddHolding(0.0f);
    car->BodyRoot()->SetLocalRotation(engine::Quat::Euler(0.0f, 20.0f, 0.0f));
    Push(car, engine::Vector3(-1.0f, 0.7f, -1.0f));
    for (int frame = 0; frame < 70; frame += 10) {
        Frames(10);
        EXPECT_TRUE(engine::testing::RotationsNear(car->BodyRoot()->LocalRotation(),
                                                   engine::Quat::Identity()))
            << "frame " << frame;
    }
}

TEST_F(NpcCarCollideByPlayerEffectTest, ThePlayersRamPushesTheCarAndTheCarIsIgnoredMeanwhile) {
    PlayerCarEntity* player = AddPlayer();
    player->AddComponent(new PlayerCarCollideOtherCarHandle());
    player->AddComponent(new CarPlayerInfoCollector());
    // Half a unit into the player's right side; without a side movement it stays there.
    NpcCarEntity* car = AddHolding(1.5f, "{}", 0.0f);
    EventCounter rams;
    Count(car, OnCollideByPlayerCarInnerEventArgs::UniqueId(), rams);
    const auto* handle = player->GetComponent<PlayerCarCollideOtherCarHandle>(
        PlayerCarCollideOtherCarHandle::UniqueId());
    const auto* statistics =
        player->GetComponent<CarPlayerInfoCollector>(CarPlayerInfoCollector::UniqueId());

    Frame();
    const NpcCarCollideByPlayerEffect* push = Part<NpcCarCollideByPlayerEffect>(car);
    ASSERT_NE(push, nullptr);
    EXPECT_EQ(push->CollidePoint(), handle->CollidePoint());
    EXPECT_FLOAT_EQ(Target(car), 3.5f) << "shoved 2 away from the player";
    EXPECT_EQ(rams.count, 1);
    EXPECT_EQ(statistics->HitNpcCount, 1);

    // The probe rests 0.5 s, then meets the car still under its 1 s push and lets it be.
    Frames(32);
    EXPECT_FALSE(handle->IsCollideOtherCar());
    EXPECT_EQ(rams.count, 1);
    EXPECT_EQ(statistics->HitNpcCount, 1);
    EXPECT_FLOAT_EQ(Target(car), 3.5f);
    Frames(31);
    EXPECT_EQ(rams.count, 1);
    // The push is over after 64 frames of the car; the probe's next look rams it again.
    Frame();
    EXPECT_EQ(rams.count, 2);
    EXPECT_EQ(statistics->HitNpcCount, 2);
    EXPECT_FLOAT_EQ(Target(car), 5.5f);
}

TEST_F(NpcCarCollideByPlayerEffectTest, ACarWithoutThePushInterfaceCannotCarryIt) {
    PlayerCarEntity* player = AddPlayer();
    EXPECT_ANY_THROW(player->AddComponent(new NpcCarCollideByPlayerEffect(engine::Vector3(0.0f))));
    EXPECT_FALSE(player->ContainComponent(NpcCarCollideByPlayerEffect::UniqueId()));
}

}  // namespace
}  // namespace game::testing
