#include "game/car/player/PlayerCarCollideOtherCarHandle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/car/CarCollideFxPlayer.h"
#include "game/car/player/CarPlayerInfoCollector.h"
#include "game/car/traffic/NpcCarCollideByPlayerEffect.h"
#include "tests/game/car/player/PlayerCarCollisionFixture.h"

namespace game::testing {
namespace {

class PlayerCarCollideOtherCarHandleTest : public PlayerCarCollisionFixture {
protected:
    // The player with the probe, the movement and tilt reactions and the statistics.
    PlayerCarEntity* AddProbingPlayer(float speed = 30.0f, float targetX = 0.0f) {
        PlayerCarEntity* car = AddPlayer(speed, targetX);
        car->AddComponent(new CarSteerAngleControl());
        car->AddComponent(new PlayerCarCollideMovementHandler());
        car->AddComponent(new PlayerCarCollideBodyRotateHandler());
        car->AddComponent(new CarCollideFxPlayer());
        car->AddComponent(new PlayerCarCollideOtherCarHandle());
        car->AddComponent(new CarPlayerInfoCollector());
        return car;
    }
    static PlayerCarCollideOtherCarHandle* Handle(const PlayerCarEntity* car) {
        return Get<PlayerCarCollideOtherCarHandle>(car);
    }
};

class PlayerCarRamTest : public PlayerCarCollideOtherCarHandleTest,
                         public ::testing::WithParamInterface<const Kind*> {};

TEST_P(PlayerCarRamTest, ARamIsOneHitUntilTheRestEnds) {
    const Kind& kind = *GetParam();
    PlayerCarEntity* car = AddProbingPlayer();
    // Half a unit into the player's right side.
    CarBaseEntity* other = AddOtherCar(kind, engine::Vector3(1.5f, 0.0f, 0.0f));
    EventCounter playerHits;
    EventCounter otherHits;
    Count(car, OnPlayerCollideOtherCarInnerEventArgs::UniqueId(), playerHits);
    Count(other, OnCollideByPlayerCarInnerEventArgs::UniqueId(), otherHits);

    Frame();
    PlayerCarCollideOtherCarHandle* handle = Handle(car);
    EXPECT_TRUE(handle->IsCollideOtherCar());
    EXPECT_EQ(handle->CollideCar(), other);
    // The ray along +X meets the other car's left face.
    EXPECT_NEAR(handle->CollidePoint().x, 0.5f, 1e-4f);
    EXPECT_NEAR(handle->CollidePoint().z, 0.0f, 1e-4f);
    EXPECT_EQ(playerHits.count, 1);
    EXPECT_EQ(otherHits.count, 1);
    // Half the speed, pushed 7 away from the contact, steering frozen for 0.2 s, tilted.
    EXPECT_FLOAT_EQ(Updater(car)->RealForwardSpeed(), 15.0f);
    EXPECT_FLOAT_EQ(Input(car)->ControlPositionX(), -7.0f);
    EXPECT_TRUE(Input(car)->IsPauseControl());
    EXPECT_EQ(Get<CarPlayerInfoCollector>(car)->HitNpcCount, &kind == &kTraffic ? 1 : 0);
    // The burst plays at the contact.
    EXPECT_TRUE(car->CollideFx()->IsPlaying());
    EXPECT_EQ(car->CollideFx()->GetTransform().Position(), handle->CollidePoint());

    // Still touching, but the probe rests for 0.5 s: 32 frames of 1/64 s.
    Frames(31);
    EXPECT_EQ(playerHits.count, 1);
    EXPECT_EQ(otherHits.count, 1);
    EXPECT_TRUE(handle->IsCollideOtherCar()) << "kept while resting";
    Frames(2);
    EXPECT_EQ(playerHits.count, 2);
    EXPECT_EQ(otherHits.count, 2);
    // 15 halved is below the floor of 10.
    EXPECT_FLOAT_EQ(Updater(car)->RealForwardSpeed(), 10.0f);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PlayerCarRamTest, ::testing::Values(&kTraffic, &kEnemy, &kOpponent),
                         [](const auto& info) { return std::string(info.param->name); });

// Traffic and opponents the entity system shows and updates, as their content element does.
class PlayerCarPushTest : public PlayerCarCollideOtherCarHandleTest,
                          public ::testing::WithParamInterface<const Kind*> {
protected:
    // A frame of the player, then of the other car.
    void Step(CarBaseEntity* other, int count = 1) {
        for (int i = 0; i < count; ++i) {
            Frame();
            other->InternalUpdate(kFrame, kFrame);
        }
    }
};

TEST_P(PlayerCarPushTest, APushedCarIsNotHitAgainUntilItsPushEnds) {
    const Kind& kind = *GetParam();
    PlayerCarEntity* car = AddProbingPlayer();
    CarBaseEntity* other = AddOtherCar(kind, engine::Vector3(1.5f, 0.0f, 0.0f));
    other->InternalShow(nullptr);
    other->CachedTransform()->SetPosition(engine::Vector3(1.5f, 0.0f, 0.0f));
    // Holds the car's target only, so the car stays in touch with the player.
    auto* otherInput = new HeldControlInput();
    otherInput->SetControlPositionX(1.5f);
    other->AddComponent(otherInput);
    EventCounter playerHits;
    EventCounter otherHits;
    Count(car, OnPlayerCollideOtherCarInnerEventArgs::UniqueId(), playerHits);
    Count(other, OnCollideByPlayerCarInnerEventArgs::UniqueId(), otherHits);

    Step(other);
    const auto* push =
        other->GetComponent<NpcCarCollideByPlayerEffect>(NpcCarCollideByPlayerEffect::UniqueId());
    ASSERT_NE(push, nullptr);
    EXPECT_EQ(push->CollidePoint(), Handle(car)->CollidePoint());
    // Shoved 2 away from the player.
    EXPECT_FLOAT_EQ(otherInput->ControlPositionX(), 3.5f);
    EXPECT_EQ(playerHits.count, 1);
    EXPECT_EQ(otherHits.count, 1);
    EXPECT_FLOAT_EQ(Updater(car)->RealForwardSpeed(), 15.0f);

    // After its 0.5 s rest the probe meets the car still under its 1 s push: no hit, no events,
    // no second slow-down, no count; the rest starts again all the same.
    Step(other, 32);
    EXPECT_FALSE(Handle(car)->IsCollideOtherCar());
    EXPECT_EQ(Handle(car)->CollideCar(), other);
    EXPECT_EQ(playerHits.count, 1);
    EXPECT_EQ(otherHits.count, 1);
    EXPECT_FLOAT_EQ(Updater(car)->RealForwardSpeed(), 15.0f);
    EXPECT_EQ(Get<CarPlayerInfoCollector>(car)->HitNpcCount, &kind == &kTraffic ? 1 : 0);
    // The push ends with the 64th frame and the probe's next look, in the 65th, hits again.
    Step(other, 31);
    EXPECT_EQ(playerHits.count, 1);
    Step(other);
    EXPECT_EQ(playerHits.count, 2);
    EXPECT_EQ(otherHits.count, 2);
    EXPECT_FLOAT_EQ(Updater(car)->RealForwardSpeed(), 10.0f);
    EXPECT_FLOAT_EQ(otherInput->ControlPositionX(), 5.5f);
    EXPECT_EQ(Get<CarPlayerInfoCollector>(car)->HitNpcCount, &kind == &kTraffic ? 2 : 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PlayerCarPushTest, ::testing::Values(&kTraffic, &kOpponent),
                         [](const auto& info) { return std::string(info.param->name); });

TEST_F(PlayerCarCollideOtherCarHandleTest, NoCarInReachIsNoHit) {
    PlayerCarEntity* car = AddProbingPlayer();
    // Beside the player with a gap, and on a layer the probe does not look at.
    AddOtherCar(kTraffic, engine::Vector3(2.5f, 0.0f, 0.0f));
    Kind wrongLayer = kTraffic;
    wrongLayer.layer = GameLayer::StaticRoadObstacle + 1;
    AddOtherCar(wrongLayer, engine::Vector3(-1.5f, 0.0f, 0.0f));
    EventCounter playerHits;
    Count(car, OnPlayerCollideOtherCarInnerEventArgs::UniqueId(), playerHits);
    Frames(5);
    EXPECT_EQ(playerHits.count, 0);
    EXPECT_FALSE(Handle(car)->IsCollideOtherCar());
    EXPECT_FLOAT_EQ(Updater(car)->RealForwardSpeed(), 30.0f);
}

TEST_F(PlayerCarCollideOtherCarHandleTest, ACarColliderWithoutItsLinkIsATemplateErrorNamingIt) {
    PlayerCarEntity* car = AddProbingPlayer();
    AddOtherCar(kTraffic, engine::Vector3(1.5f, 0.0f, 0.0f), false);
    engine::ScopedLogCapture log;
    // The error ends the car's update of that frame and is logged with the collider's name;
    // the game goes on, and the probe rests before it meets the broken collider again.
    Frames(31);
    EXPECT_EQ(log.Count(), 1) << log.Text();
    EXPECT_NE(log.Text().find("车辆碰撞体Volume没有添加脚本CarColliderLink"), std::string::npos)
        << log.Text();
    EXPECT_FALSE(Handle(car)->IsCollideOtherCar());
    EXPECT_FLOAT_EQ(Updater(car)->RealForwardSpeed(), 30.0f);
    Frames(2);
    EXPECT_EQ(log.Count(), 2) << log.Text();
}

TEST_F(PlayerCarCollideOtherCarHandleTest, ALinkWithoutItsCarStartsTheRestButHitsNothing) {
    PlayerCarEntity* car = AddProbingPlayer();
    AddOtherCar(kTraffic, engine::Vector3(1.5f, 0.0f, 0.0f), true, false);
    EventCounter playerHits;
    Count(car, OnPlayerCollideOtherCarInnerEventArgs::UniqueId(), playerHits);
    Frame();
    EXPECT_EQ(Handle(car)->CollideCar(), nullptr);
    EXPECT_FALSE(Handle(car)->IsCollideOtherCar());
    // A real car arriving on the other side within the rest is not seen yet.
    AddOtherCar(kTraffic, engine::Vector3(-1.5f, 0.0f, 0.0f));
    Frames(31);
    EXPECT_EQ(playerHits.count, 0);
    EXPECT_FLOAT_EQ(Updater(car)->RealForwardSpeed(), 30.0f);
}

struct SidePushCase {
    const char* name;
    float targetBefore;
    float otherCarX;  // the side of the contact
    float targetAfter;
};

class PlayerCarSidePushTest : public PlayerCarCollideOtherCarHandleTest,
                              public ::testing::WithParamInterface<SidePushCase> {};

TEST_P(PlayerCarSidePushTest, KeepsATargetAlreadyFartherOutOnThatSide) {
    const SidePushCase& c = GetParam();
    PlayerCarEntity* car = AddProbingPlayer(30.0f, c.targetBefore);
    AddOtherCar(kTraffic, engine::Vector3(c.otherCarX, 0.0f, 0.0f));
    Frame();
    EXPECT_FLOAT_EQ(Input(car)->ControlPositionX(), c.targetAfter);
    // The pause is set whether or not the target moved.
    EXPECT_TRUE(Input(car)->IsPauseControl());
    Frames(13);
    EXPECT_FALSE(Input(car)->IsPauseControl()) << "13 more frames of 1/64 s outlast 0.2 s";
}

INSTANTIATE_TEST_SUITE_P(Targets, PlayerCarSidePushTest,
                         ::testing::Values(SidePushCase{"AlreadyFartherLeft", -10.0f, 1.5f, -10.0f},
                                           SidePushCase{"LeftButNearer", -2.0f, 1.5f, -7.0f},
                                           SidePushCase{"OnTheOtherSide", 3.0f, 1.5f, -7.0f},
                                           SidePushCase{"Straight", 0.0f, 1.5f, -7.0f},
                                           SidePushCase{"HitOnTheLeftPushesRight", 0.0f, -1.5f,
                                                        7.0f},
                                           SidePushCase{"AlreadyFartherRight", 9.0f, -1.5f, 9.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerCarCollideOtherCarHandleTest, AContactStraightAheadPushesToARandomSide) {
    PlayerCarEntity* car = AddProbingPlayer();
    // Nose to tail: the forward ray meets the other car's rear face.
    AddOtherCar(kTraffic, engine::Vector3(0.0f, 0.0f, 3.5f));
    std::set<float> targets;
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
        engine::Random::InitState(seed);
        Input(car)->SetControlPositionX(0.0f);
        // A fresh probe has no rest to wait out.
        car->RemoveComponent(PlayerCarCollideOtherCarHandle::UniqueId());
        car->AddComponent(new PlayerCarCollideOtherCarHandle());
        Frame();
        ASSERT_TRUE(Handle(car)->IsCollideOtherCar()) << "seed " << seed;
        EXPECT_NEAR(Handle(car)->CollidePoint().z, 1.4f, 1e-4f);
        targets.insert(Input(car)->ControlPositionX());
    }
    EXPECT_EQ(targets, (std::set<float>{-7.0f, 7.0f}));
}

TEST_F(PlayerCarCollideOtherCarHandleTest, TheBodyTiltsAwayAndStraightensLinearlyInTheResetTime) {
    PlayerCarEntity* car = AddProbingPlayer();
    AddOtherCar(kTraffic, engine::Vector3(1.5f, 0.0f, 0.0f));
    const engine::Transform* body = car->BodyRoot();
    for (int frame = 1; frame <= 31; ++frame) {
        Frame();
        // Each frame the steering puts the body straight and the tilt rides on top.
        const float expected = 20.0f * (1.0f - static_cast<float>(frame) / 32.0f);
        const float angle = glm::degrees(glm::angle(body->LocalRotation()));
        EXPECT_NEAR(angle, expected, 1e-3f) << "frame " << frame;
    }
    const auto* tilt = Get<PlayerCarCollideBodyRotateHandler>(car);
    // A contact on the right tilts about the car's -Z axis (the right side dips).
    EXPECT_NEAR(glm::normalize(tilt->RotateLocalAxis()).z, -1.0f, 1e-4f);
    // Remove the other car before the rest ends, so no second hit restarts the tilt.
    car->RemoveComponent(PlayerCarCollideOtherCarHandle::UniqueId());
    Frames(3);
    EXPECT_NEAR(glm::degrees(glm::angle(body->LocalRotation())), 0.0f, 1e-3f);
}

TEST_F(PlayerCarCollideOtherCarHandleTest, LeavingPutsTheBodyBack) {
    PlayerCarEntity* car = AddProbingPlayer();
    AddOtherCar(kTraffic, engine::Vector3(1.5f, 0.0f, 0.0f));
    Frame();
    car->BodyRoot()->SetLocalPosition(engine::Vector3(0.0f, 0.3f, 0.0f));
    ASSERT_GT(glm::angle(car->BodyRoot()->LocalRotation()), 0.01f);
    car->RemoveComponent(PlayerCarCollideOtherCarHandle::UniqueId());
    EXPECT_EQ(car->BodyRoot()->LocalPosition(), engine::Vector3(0.0f));
    EXPECT_EQ(car->BodyRoot()->LocalRotation(), engine::Quat::Identity());
}

}  // namespace
}  // namespace game::testing
