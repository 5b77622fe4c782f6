#include "game/car/enemy/EnemyCarForwardSpeedUpdater.h"

#include <gtest/gtest.h>

#include <string>

#include "game/car/enemy/EnemyCarForwardMovement.h"
#include "tests/game/car/enemy/EnemyCarFixture.h"

namespace game::testing {
namespace {

// The speed record's defaults spelled out: start at 50 for 1 s (the player's cruising speed when
// more than 50 ahead), flee between 40 and 50 reaching the top at a 30 lead along a straight
// curve, surge to 50 at a lead of 0.2 or less and fall back to 40 within 1 s.
constexpr const char* kSpeed = R"({"speedProperty": {
    "startForwardSpeed": 50, "startStageMaxAheadDistanceToPlayer": 50,
    "startSpeedKeepDuration": 1, "minForwardSpeed": 40, "maxForwardSpeed": 50,
    "maxForwardSpeedDistanceToPlayerReference": 30,
    "distanceToForwardSpeedCurve": {"keys": [[0, 0, 1, 1], [1, 1, 1, 1]]},
    "toPlayerDistanceStartCatchUp": 0.2, "catchUpPlayerForwardSpeed": 50,
    "catchUpForwardSpeedBackToMinForwardSpeedDuration": 1}})";

class EnemyCarForwardSpeedUpdaterTest : public EnemyCarFixture {
protected:
    EnemyCarEntity* AddEnemyAt(float lead) {
        AddCar(0.0f);  // the player, cruising speed 10
        return AddEnemy(engine::Vector3(0.0f, 0.0f, lead), kSpeed);
    }
};

struct StartCase {
    const char* name;
    float lead;
    float speed;
};

class EnemyCarStartSpeedTest : public EnemyCarForwardSpeedUpdaterTest,
                               public ::testing::WithParamInterface<StartCase> {};

TEST_P(EnemyCarStartSpeedTest, HoldsItsSpeedForASecondOrThePlayersWhenFarAhead) {
    EnemyCarEntity* car = AddEnemyAt(GetParam().lead);
    car->AddComponent(new EnemyCarStartForwardSpeedUpdater());
    EXPECT_EQ(Stage(car)->CurrentForwardSpeed(), 50.0f) << "its own speed on attach";
    for (int frame = 1; frame < 64; ++frame) {
        Frame();
        ASSERT_NE(dynamic_cast<EnemyCarStartForwardSpeedUpdater*>(Stage(car)), nullptr);
        EXPECT_EQ(Stage(car)->CurrentForwardSpeed(), GetParam().speed);
    }
    Frame();  // 64 frames of 1/64 s make the second
    EXPECT_NE(dynamic_cast<EnemyCarNormalForwardSpeedUpdater*>(Stage(car)), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Leads, EnemyCarStartSpeedTest,
                         ::testing::Values(StartCase{"Near", 30.0f, 50.0f},
                                           StartCase{"JustAtTheLimit", 50.0f, 50.0f},
                                           StartCase{"FarAhead", 100.0f, 10.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

struct NormalCase {
    const char* name;
    float lead;
    float speed;
};

class EnemyCarNormalSpeedTest : public EnemyCarForwardSpeedUpdaterTest,
                                public ::testing::WithParamInterface<NormalCase> {};

TEST_P(EnemyCarNormalSpeedTest, FleesFasterTheFartherAhead) {
    EnemyCarEntity* car = AddEnemyAt(GetParam().lead);
    car->AddComponent(new EnemyCarNormalForwardSpeedUpdater());
    Frame();
    ASSERT_NE(dynamic_cast<EnemyCarNormalForwardSpeedUpdater*>(Stage(car)), nullptr);
    EXPECT_NEAR(Stage(car)->CurrentForwardSpeed(), GetParam().speed, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Leads, EnemyCarNormalSpeedTest,
                         ::testing::Values(NormalCase{"HalfTheReference", 15.0f, 45.0f},
                                           NormalCase{"AtTheReference", 30.0f, 50.0f},
                                           NormalCase{"BeyondTheReference", 80.0f, 50.0f},
                                           NormalCase{"Close", 1.0f, 40.0f + 10.0f / 30.0f},
                                           NormalCase{"JustOutsideTheSurge", 0.21f, 40.07f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnemyCarForwardSpeedUpdaterTest, ThePlayerDrawingLevelStartsASurgeThatFallsBackInASecond) {
    EnemyCarEntity* car = AddEnemyAt(0.2f);
    car->AddComponent(new EnemyCarNormalForwardSpeedUpdater(44.0f));
    // A stage added during the car's update runs in that same update, so the surge has taken
    // its first step by the end of the frame that started it.
    Frame();
    auto* surge = dynamic_cast<EnemyCarCatchUpForwardSpeedUpdater*>(Stage(car));
    ASSERT_NE(surge, nullptr) << "a lead of exactly 0.2 surges";
    EXPECT_FLOAT_EQ(surge->CurrentForwardSpeed(), 50.0f - 10.0f / 64.0f);
    Frames(31);
    EXPECT_FLOAT_EQ(Stage(car)->CurrentForwardSpeed(), 45.0f) << "halfway through the second";
    // The surge does not look at the player: the player level or far behind, it runs its
    // second out, and only then does the fleeing speed take over.
    car->CachedTransform()->SetPosition(engine::Vector3(0.0f, 0.0f, 15.0f));
    Frames(31);
    ASSERT_NE(dynamic_cast<EnemyCarCatchUpForwardSpeedUpdater*>(Stage(car)), nullptr);
    EXPECT_FLOAT_EQ(Stage(car)->CurrentForwardSpeed(), 40.0f + 10.0f / 64.0f);
    Frame();
    ASSERT_NE(dynamic_cast<EnemyCarNormalForwardSpeedUpdater*>(Stage(car)), nullptr);
    EXPECT_FLOAT_EQ(Stage(car)->CurrentForwardSpeed(), 45.0f) << "fleeing at a lead of 15";
    // Level with the player again: a new surge at once.
    car->CachedTransform()->SetPosition(engine::Vector3(0.0f, 0.0f, 0.1f));
    Frame();
    EXPECT_NE(dynamic_cast<EnemyCarCatchUpForwardSpeedUpdater*>(Stage(car)), nullptr);
}

TEST_F(EnemyCarForwardSpeedUpdaterTest, ACarLeftBehindHoldsItsSurgeUntilItIsAheadAgain) {
    EnemyCarEntity* car = AddEnemyAt(-20.0f);
    car->AddComponent(new EnemyCarNormalForwardSpeedUpdater(44.0f));
    // Far longer than the surge's second: behind the player it keeps the full surge speed.
    Frames(200);
    ASSERT_NE(dynamic_cast<EnemyCarCatchUpForwardSpeedUpdater*>(Stage(car)), nullptr);
    EXPECT_FLOAT_EQ(Stage(car)->CurrentForwardSpeed(), 50.0f);
    // Ahead again, it falls back over the second as usual.
    car->CachedTransform()->SetPosition(engine::Vector3(0.0f, 0.0f, 5.0f));
    Frames(32);
    EXPECT_FLOAT_EQ(Stage(car)->CurrentForwardSpeed(), 45.0f);
    Frames(32);
    EXPECT_NE(dynamic_cast<EnemyCarNormalForwardSpeedUpdater*>(Stage(car)), nullptr);
}

TEST_F(EnemyCarForwardSpeedUpdaterTest, TheMovementDrivesByTheStagesSpeedAndStandsWithoutOne) {
    // Near enough that the start speed holds all the way (beyond a 50 lead it would keep pace
    // with the player instead).
    EnemyCarEntity* car = AddEnemyAt(10.0f);
    car->AddComponent(new EnemyCarForwardMovement());
    Frames(10);
    EXPECT_EQ(EnemyZ(car), 10.0f);
    car->AddComponent(new EnemyCarStartForwardSpeedUpdater());
    Frames(32);
    EXPECT_FLOAT_EQ(EnemyZ(car), 10.0f + 50.0f * 0.5f);
}

}  // namespace
}  // namespace game::testing
