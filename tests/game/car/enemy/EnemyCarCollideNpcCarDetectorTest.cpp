#include "game/car/enemy/EnemyCarCollideNpcCarDetector.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Template.h"
#include "engine/physics/RaycastCommand.h"
#include "game/car/racing/RacingNpcCarEntity.h"
#include "game/car/traffic/NpcCarCrashByEnemyCar.h"
#include "game/events/OnEnemyCarCollideOtherCarInnerEventArgs.h"
#include "game/kernel/GameLogicException.h"
#include "tests/game/car/enemy/EnemyCarPathFindFixture.h"

namespace game::testing {
namespace {

class EnemyCarCollideNpcCarDetectorTest : public EnemyCarPathFindFixture {
protected:
    // An enemy car at the origin with the probe, and a counter on its contact event.
    EnemyCarEntity* AddProbingEnemy() {
        EnemyCarEntity* car = AddEnemy(0.0f);
        detector = new EnemyCarCollideNpcCarDetector();
        car->AddComponent(detector);
        car->SubscribeEntityInnerEvent(OnEnemyCarCollideOtherCarInnerEventArgs::UniqueId(),
                                       events.Handler());
        return car;
    }
    static bool Wrecked(const CarBaseEntity* car) {
        return car->ContainComponent(NpcCarCrashByEnemyCar::UniqueId());
    }

    // A racing opponent: on the traffic layer like a traffic car, but not one.
    CarBaseEntity* AddOpponent(float x) {
        const std::string setting = tree.Write("Setting/CarSettings/Opponent.asset",
                                               R"({"type": "RacingNpcCarSetting", "data": {}})");
        const std::string path = tree.Write(
            "Entity/Car/Opponent.prefab",
            R"({"name": "Opponent", "components": [{"type": "RacingNpcCarEntity",
                "bodyRoot": "@Body", "bodyVolumeTransform": "@Body/Volume",
                "bodyVolumeCollider": "@Body/Volume", "racingNpcCarSetting": ")" +
                setting + R"("}], "children": [{"name": "Body", "children": [{"name": "Volume",
                "layer": 14, "position": [0, 0.7, 0], "scale": [2, 1.4, 4.2],
                "components": [{"type": "BoxCollider"},
                               {"type": "CarColliderLink", "ownerCar": "@"}]}]}]})");
        engine::GameObject* root =
            engine::AssetDatabase::Instance().LoadAssetNow<engine::Template>(path)->Instantiate();
        auto* car = root->GetComponent<CarBaseEntity>();
        car->InternalInit(nullptr);
        car->CachedTransform()->SetPosition(engine::Vector3(x, 0.0f, 0.0f));
        return car;
    }

    EnemyCarCollideNpcCarDetector* detector = nullptr;
    CollideEventCounter events;
};

TEST_F(EnemyCarCollideNpcCarDetectorTest, RammingATrafficCarWrecksItAndTellsTheCarOnce) {
    EnemyCarEntity* car = AddProbingEnemy();
    // Half a unit into the enemy's right side.
    NpcCarEntity* traffic = AddTraffic(1.5f);

    Step(car);
    EXPECT_TRUE(detector->IsCollideOtherCar());
    EXPECT_EQ(detector->CollideCar(), traffic);
    // The ray along +X meets the traffic car's left face.
    EXPECT_NEAR(detector->CollidePoint().x, 0.5f, 1e-4f);
    EXPECT_NEAR(detector->CollidePoint().z, 0.0f, 1e-4f);
    EXPECT_TRUE(Wrecked(traffic));
    EXPECT_EQ(events.count, 1);
    EXPECT_EQ(events.lastCar, traffic);

    // Still touching, but the car is wrecked now.
    Steps(car, 5);
    EXPECT_FALSE(detector->IsCollideOtherCar());
    EXPECT_EQ(detector->CollideCar(), traffic);
    EXPECT_TRUE(Wrecked(traffic));
    EXPECT_EQ(events.count, 1);
}

TEST_F(EnemyCarCollideNpcCarDetectorTest, ACarAnEnemyAlreadyWreckedIsIgnored) {
    EnemyCarEntity* car = AddProbingEnemy();
    NpcCarEntity* traffic = AddTraffic(-1.5f);
    auto* wreck = new NpcCarCrashByEnemyCar();
    traffic->AddComponent(wreck);
    Step(car);
    EXPECT_FALSE(detector->IsCollideOtherCar());
    EXPECT_EQ(detector->CollideCar(), traffic);
    EXPECT_EQ(events.count, 0);
    EXPECT_EQ(traffic->GetComponent(NpcCarCrashByEnemyCar::UniqueId()), wreck);
}

TEST_F(EnemyCarCollideNpcCarDetectorTest, OnlyTheNearestOfTwoContactsCounts) {
    EnemyCarEntity* car = AddProbingEnemy();
    // 0.2 into the left side (its face 0.8 from the centre) and 0.5 into the right (0.5 from
    // the centre): the right car is the nearer hit.
    NpcCarEntity* left = AddTraffic(-1.8f);
    NpcCarEntity* right = AddTraffic(1.5f);
    Step(car);
    EXPECT_EQ(detector->CollideCar(), right);
    EXPECT_TRUE(Wrecked(right));
    EXPECT_FALSE(Wrecked(left));
    // The nearest hit is still the wrecked car, so the other one is not rammed.
    Step(car);
    EXPECT_EQ(detector->CollideCar(), right);
    EXPECT_FALSE(detector->IsCollideOtherCar());
    EXPECT_FALSE(Wrecked(left));
    EXPECT_EQ(events.count, 1);
}

struct OtherCarCase {
    const char* name;
    bool opponent;
};

class EnemyCarRamsOtherCarTest : public EnemyCarCollideNpcCarDetectorTest,
                                 public ::testing::WithParamInterface<OtherCarCase> {};

TEST_P(EnemyCarRamsOtherCarTest, OnlyTrafficCarsAreWrecked) {
    const OtherCarCase& c = GetParam();
    EnemyCarEntity* car = AddProbingEnemy();
    CarBaseEntity* other = c.opponent ? AddOpponent(1.5f) : AddTraffic(1.5f, 0.0f, true, false);
    Step(car);
    EXPECT_FALSE(detector->IsCollideOtherCar());
    // A link without its car names none.
    EXPECT_EQ(detector->CollideCar(), c.opponent ? other : nullptr);
    EXPECT_FALSE(Wrecked(other));
    EXPECT_EQ(events.count, 0);
}

INSTANTIATE_TEST_SUITE_P(Cars, EnemyCarRamsOtherCarTest,
                         ::testing::Values(OtherCarCase{"ARacingOpponent", true},
                                           OtherCarCase{"ALinkWithoutItsCar", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnemyCarCollideNpcCarDetectorTest, NothingTouchingIsNoContact) {
    EnemyCarEntity* car = AddProbingEnemy();
    // A gap beside the enemy; an enemy car and a static obstacle touching it.
    NpcCarEntity* traffic = AddTraffic(2.5f);
    AddEnemy(-1.5f);
    AddLaneBoxes({{2, 2.5f}});
    Steps(car, 3);
    EXPECT_FALSE(detector->IsCollideOtherCar());
    EXPECT_EQ(detector->CollideCar(), nullptr);
    EXPECT_FALSE(Wrecked(traffic));
    EXPECT_EQ(events.count, 0);
}

TEST_F(EnemyCarCollideNpcCarDetectorTest, ACarColliderWithoutItsLinkIsATemplateErrorNamingIt) {
    EnemyCarEntity* car = AddProbingEnemy();
    NpcCarEntity* traffic = AddTraffic(1.5f, 0.0f, false);
    try {
        Step(car);
        FAIL() << "no error";
    } catch (const GameLogicException& error) {
        EXPECT_STREQ(error.what(), "车辆碰撞体Volume没有添加脚本CarColliderLink");
    }
    EXPECT_FALSE(Wrecked(traffic));
    EXPECT_EQ(events.count, 0);
}

TEST_F(EnemyCarCollideNpcCarDetectorTest,
       TheRaysReachAQuarterOfWidthPlusLengthFromBorrowedBuffers) {
    EnemyCarEntity* car = AddProbingEnemy();
    EXPECT_FLOAT_EQ(detector->RaycastLength(), (2.0f + 4.2f) / 4.0f);
    const EntityNativeArrayPool* pool = car->NativeArrayPoolIfCreated();
    ASSERT_NE(pool, nullptr);
    // The lane content detector holds one pair too.
    EXPECT_EQ(pool->Count<engine::RaycastCommand>(), 2);
    EXPECT_EQ(pool->Count<engine::RaycastHit>(), 2);
    car->RemoveComponent(EnemyCarCollideNpcCarDetector::UniqueId());
    EXPECT_EQ(pool->Count<engine::RaycastCommand>(), 1);
    EXPECT_EQ(pool->Count<engine::RaycastHit>(), 1);
}

TEST_F(EnemyCarCollideNpcCarDetectorTest, AContactJustBeyondTheRaysIsNotRammed) {
    EnemyCarEntity* car = AddProbingEnemy();
    // Nose to tail, 1.4 apart at the body boxes' centres' level: the boxes overlap but the
    // forward ray (1.55 long from the centre) ends before the other car's rear face at 2.0.
    NpcCarEntity* traffic = AddTraffic(0.0f, 4.1f);
    Step(car);
    EXPECT_FALSE(detector->IsCollideOtherCar());
    EXPECT_FALSE(Wrecked(traffic));
}

}  // namespace
}  // namespace game::testing
