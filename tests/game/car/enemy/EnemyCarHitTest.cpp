/*
 * Checks what a ram by the player does to an enemy car, from the damage arithmetic to the wreck. A
 * ram lowers EnemyCarHealth; while some is left, an EnemyCarBeenCollideByPlayerEffect knocks the
 * car aside, swaps its steering for a swing and its speed stage for a burst, and hands both back
 * when it ends. At zero health an EnemyCarCrashHandler takes over instead and the car brakes to a
 * stop. One test lets the player's own collision handling find the enemy, while others attach the
 * effect or the crash handler by hand to look at that step alone.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/BoxCollider.h"
#include "framework/event/EventComponent.h"
#include "game/car/CarSideMovement.h"
#include "game/car/CarSteerAngleControl.h"
#include "game/car/enemy/EnemyCarBeenCollideByPlayerEffect.h"
#include "game/car/enemy/EnemyCarCollideByPlayerSteerAngleControl.h"
#include "game/car/enemy/EnemyCarCrashHandler.h"
#include "game/car/enemy/EnemyCarHealth.h"
#include "game/data/GameDataSystem.h"
#include "game/data/PlayerPropertyType.h"
#include "game/events/OnEnemyCarCrashedEventArgs.h"
#include "game/kernel/Framework.h"
#include "tests/game/car/enemy/EnemyCarFixture.h"

namespace game::testing {
namespace {

TEST(EnemyCarHealthDamageTest, EachRamTakesTheBasePlusTheDamageLevelsAboveTheRequirement) {
    struct Case {
        const char* name;
        // The damage per ram, the extra per level above the requirement, and the extra per level
        // bought during this level.
        float base, compare, up;
        // damageLevel already includes upgradesThisLevel, so the bought levels are taken off
        // before comparing with the requirement; otherwise they would be paid for twice.
        int damageLevel, upgradesThisLevel, requiredLevel;
        float damage;
    };
    // The first row: 5 - 2 bought - 2 required leaves 1 level above, so 1 + 1 * 0.5 + 2 * 0.25 =
    // 2. In the third, 3 - 2 - 4 is negative and counts as 0, which leaves 1 + 2 * 0.25 = 1.5.
    const Case cases[] = {
        {"levels above and bought", 1.0f, 0.5f, 0.25f, 5, 2, 2, 2.0f},
        {"below the requirement counts no less than the base", 1.0f, 0.5f, 0.25f, 1, 0, 4, 1.0f},
        {"bought levels below the requirement still count", 1.0f, 0.5f, 0.25f, 3, 2, 4, 1.5f},
        {"exactly the requirement", 2.0f, 0.5f, 0.25f, 4, 0, 4, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FLOAT_EQ(
            EnemyCarHealth::HealthDecreaseEachCollide(c.base, c.compare, c.up, c.damageLevel,
                                                      c.upgradesThisLevel, c.requiredLevel),
            c.damage);
    }
}

class EnemyCarHitTest : public EnemyCarFixture {
protected:
    // An enemy that can take rams: health, steering, a control input, a speed stage.
    EnemyCarEntity* AddHittableEnemy(const engine::Vector3& position) {
        // The level row has to be in place before the health is added below, since the car's
        // starting health comes from it. By default a car has health 3 and the requirement is
        // Damage level 1.
        if (!levelRowSet) {
            SetLevelRow(3, 1);
        }
        EnemyCarEntity* car = AddEnemy(position);
        car->AddComponent(new HeldControlInput());
        car->AddComponent(new CarSteerAngleControl());
        car->AddComponent(new EnemyCarNormalForwardSpeedUpdater(45.0f));
        car->AddComponent(new EnemyCarHealth());
        // Each call subscribes the counter, so the tests here add one such enemy each. Without an
        // event component the count stays at 0.
        if (auto* hub = Framework::EventComponent()) {
            hub->Subscribe(OnEnemyCarCrashedEventArgs::UniqueId(), crashes.Handler());
        }
        return car;
    }
    static EnemyCarHealth* Health(const EnemyCarEntity* car) {
        return car->GetComponent<EnemyCarHealth>(EnemyCarHealth::UniqueId());
    }
    // Looks a component up by its type's own id. Null means it is not on the car, which is how the
    // tests see one part give way to another.
    template <typename T>
    static T* Part(const EnemyCarEntity* car) {
        return car->GetComponent<T>(T::UniqueId());
    }

    EventCounter crashes;
    // Set to true by a test that has parsed its own row before it calls AddHittableEnemy;
    // otherwise the default row is parsed after it. With the requirement back at 1, the upgrade
    // test would expect 2.4 damage and not 2.2.
    bool levelRowSet = false;
};

TEST_F(EnemyCarHitTest, TheHealthComesFromTheLevelAndTheDamageFromThePlayersUpgrades) {
    SetLevelRow(3, 2);
    levelRowSet = true;
    data = CreateDataSystem();
    // Three levels from before this level, then two bought for it.
    while (data->DamageLevel() < 3) {
        data->UpgradePlayerProperty(PlayerPropertyType::Damage);
    }
    // Forgets which upgrades were bought during this level but keeps the Damage level itself at 3,
    // so only the two upgrades that follow count as bought.
    data->ResetCurrentLevelPlayerPropertyUpgradeData();
    for (int i = 0; i < 2; ++i) {
        data->UpgradePlayerProperty(PlayerPropertyType::Damage);
    }
    ASSERT_EQ(data->DamageLevel(), 5);
    AddCar(0.0f);
    EnemyCarEntity* car = AddHittableEnemy(engine::Vector3(0.0f, 0.0f, 20.0f));
    // The player car's record defaults: base 1, 0.2 per level above, 0.5 per level bought.
    EXPECT_FLOAT_EQ(Health(car)->Health(), 3.0f);
    EXPECT_FLOAT_EQ(Health(car)->HealthPercent(), 1.0f);
    // Level 5 less 2 bought less the required 2 is 1 level above, worth 0.2, and the two bought
    // levels are worth 0.5 each: 2.2 in all.
    EXPECT_FLOAT_EQ(Health(car)->CurrentLevelHealthDecreaseEachCollide(), 1.0f + 0.2f + 1.0f);
}

TEST_F(EnemyCarHitTest, WithHealthThreeAndDamageOneTheThirdRamCrashesTheCar) {
    PlayerCarEntity* player = AddPlayer();
    player->AddComponent(new PlayerCarCollideOtherCarHandle());
    // Half a unit into the player's right side: every probe finds it.
    EnemyCarEntity* car = AddHittableEnemy(engine::Vector3(1.5f, 0.0f, 0.0f));
    int rams = 0;
    float lastHealth = Health(car)->Health();
    // The limit of 6 s ends the loop if the rams stop coming, and leaves room for the second that
    // each effect lasts between them.
    for (int frame = 0; frame < 64 * 6 && Health(car)->Health() > 0.0f; ++frame) {
        Frame();
        if (Health(car)->Health() < lastHealth) {
            ++rams;
            lastHealth = Health(car)->Health();
            // The ram that takes the last health starts the crash and no effect, so only the
            // earlier rams are checked for one.
            if (lastHealth > 0.0f) {
                EXPECT_NE(Part<EnemyCarBeenCollideByPlayerEffect>(car), nullptr) << "ram " << rams;
            }
        }
        // Rammed again only once the effect of the last ram is over.
        if (Part<EnemyCarBeenCollideByPlayerEffect>(car) != nullptr) {
            EXPECT_FLOAT_EQ(Health(car)->Health(), lastHealth);
        }
    }
    EXPECT_EQ(rams, 3);
    EXPECT_EQ(Health(car)->Health(), 0.0f);
    EXPECT_EQ(Part<EnemyCarBeenCollideByPlayerEffect>(car), nullptr) << "no effect for the crash";
    EXPECT_NE(Part<EnemyCarCrashHandler>(car), nullptr);
    EXPECT_FALSE(car->BodyVolumeCollider()->Enabled()) << "a wreck cannot be rammed";
    // The enemy still stands within the player's reach for another second; with its collider off,
    // no further ram may lower the health or report a second crash.
    Frames(64);
    EXPECT_EQ(crashes.count, 1);
    EXPECT_EQ(Health(car)->Health(), 0.0f);
}

// One ram angle, with the control position and the swing's yaw it must lead to. The angle is that
// of the enemy as seen from the player, measured from straight ahead.
struct KnockCase {
    const char* name;
    engine::Vector3 enemy;
    float playerX;  // the player stands at (playerX, 0, 0)
    float targetX;
    float targetYaw;
};

class EnemyCarKnockTest : public EnemyCarHitTest,
                          public ::testing::WithParamInterface<KnockCase> {};

// Both knock and swing grow with the angle up to 45 degrees. The enemy at (1, 2.41421) is seen at
// 22.5 degrees, half of that, so it goes 5 across, from 1 to -4, and swings 30 of the full 60
// degrees. In the clamped case the enemy is on the player's -X side and would go from 5 to 15, but
// the road ends at 10.
TEST_P(EnemyCarKnockTest, ARamKnocksAndSwingsByItsAngle) {
    PlayerCarEntity* player = AddPlayer();
    const KnockCase& c = GetParam();
    player->CachedTransform()->SetPosition(engine::Vector3(c.playerX, 0.0f, 0.0f));
    EnemyCarEntity* car = AddHittableEnemy(c.enemy);
    // The expected targets are counted from the enemy's own x, so the control position starts
    // there too.
    Input(car)->SetControlPositionX(c.enemy.x);
    // No frame runs after this, so the target and the swing must be set while the effect is being
    // attached.
    car->AddComponent(new EnemyCarBeenCollideByPlayerEffect(c.enemy, player));
    EXPECT_NEAR(Input(car)->ControlPositionX(), c.targetX, 1e-3f);
    auto* swing = Part<EnemyCarCollideByPlayerSteerAngleControl>(car);
    ASSERT_NE(swing, nullptr);
    EXPECT_NEAR(swing->TargetSteerAngle(), c.targetYaw, 1e-3f);
    EXPECT_EQ(Part<CarSteerAngleControl>(car), nullptr) << "the swing takes the steering's place";
}

// Knocked away across the player's line: an enemy on the +X side goes towards -X, at most 10 at
// a ram of 45 degrees or more, and never off the road (half width 10).
INSTANTIATE_TEST_SUITE_P(
    Angles, EnemyCarKnockTest,
    ::testing::Values(
        KnockCase{"StraightFromBehind", {0.0f, 0.0f, 5.0f}, 0.0f, 0.0f, 0.0f},
        KnockCase{"FromTheLeftAtRightAngles", {2.0f, 0.0f, 0.0f}, 0.0f, -8.0f, -60.0f},
        KnockCase{"FromTheRightAtRightAngles", {-2.0f, 0.0f, 0.0f}, 0.0f, 8.0f, 60.0f},
        KnockCase{"AtFortyFiveDegrees", {3.0f, 0.0f, 3.0f}, 0.0f, -7.0f, -60.0f},
        KnockCase{"AtHalfTheReferenceAngle", {1.0f, 0.0f, 2.41421f}, 0.0f, -4.0f, -30.0f},
        KnockCase{"ClampedToTheRoad", {5.0f, 0.0f, 0.0f}, 6.0f, 10.0f, 60.0f}),
    [](const auto& info) { return std::string(info.param.name); });

// The burst falls evenly: after 32 frames of 1/64 s it has lost half of the 30 between 70 and 40,
// which gives 55.
TEST_F(EnemyCarHitTest, TheEffectBurstsFrom70To40InASecondThenTheCarFleesAgain) {
    PlayerCarEntity* player = AddPlayer();
    EnemyCarEntity* car = AddHittableEnemy(engine::Vector3(0.0f, 0.0f, 5.0f));
    car->AddComponent(
        new EnemyCarBeenCollideByPlayerEffect(engine::Vector3(0.0f, 0.7f, 2.9f), player));
    ASSERT_NE(dynamic_cast<EnemyCarBeenCollideForwardSpeedUpdater*>(Stage(car)), nullptr);
    EXPECT_EQ(Stage(car)->CurrentForwardSpeed(), 70.0f);
    Frames(32);
    EXPECT_NEAR(Stage(car)->CurrentForwardSpeed(), 55.0f, 1e-3f);
    // 65 frames in all, one more than the 64 that make the second, so the effect has ended and
    // given back the normal speed stage and the steering.
    Frames(33);
    EXPECT_EQ(Part<EnemyCarBeenCollideByPlayerEffect>(car), nullptr);
    EXPECT_NE(dynamic_cast<EnemyCarNormalForwardSpeedUpdater*>(Stage(car)), nullptr);
    EXPECT_EQ(Part<EnemyCarCollideByPlayerSteerAngleControl>(car), nullptr);
    EXPECT_NE(Part<CarSteerAngleControl>(car), nullptr);
}

TEST_F(EnemyCarHitTest, ACrashDuringARamLeavesOnlyTheCrashStageAndBrakesToAStop) {
    PlayerCarEntity* player = AddPlayer();
    EnemyCarEntity* car = AddHittableEnemy(engine::Vector3(0.0f, 0.0f, 5.0f));
    // Added only so that the crash has a side movement to remove; the check below would otherwise
    // pass without testing anything.
    car->AddComponent(new CarSideMovement());
    car->AddComponent(
        new EnemyCarBeenCollideByPlayerEffect(engine::Vector3(0.0f, 0.7f, 2.9f), player));
    car->AddComponent(new EnemyCarCrashHandler());
    auto* stage = dynamic_cast<EnemyCarCrashForwardSpeedUpdater*>(Stage(car));
    ASSERT_NE(stage, nullptr);
    // The crash brakes from its own start speed of 50, not from the 70 of the burst it interrupts.
    EXPECT_EQ(stage->CurrentForwardSpeed(), 50.0f);
    EXPECT_FLOAT_EQ(stage->DecelerateSpeed(), 100.0f) << "50 to 0 in the default 0.5 s";
    // The steering was already replaced by the swing when the effect began. An effect that runs
    // its course puts the steering back, but one cut short by a crash must not leave it on the
    // wreck.
    for (const std::int32_t gone :
         {EnemyCarBeenCollideByPlayerEffect::UniqueId(),
          EnemyCarCollideByPlayerSteerAngleControl::UniqueId(), CarSteerAngleControl::UniqueId(),
          CarSideMovement::UniqueId(), CarControlInput::UniqueId()}) {
        EXPECT_FALSE(car->ContainComponent(gone));
    }
    EXPECT_FALSE(car->BodyVolumeCollider()->Enabled());
    // Half a second at 100 per second takes the 50 to exactly 0.
    Frames(32);
    EXPECT_EQ(Stage(car)->CurrentForwardSpeed(), 0.0f);
    EXPECT_EQ(crashes.count, 1);
    // Hiding the container clears the car's components: the wreck's collider comes back.
    car->RemoveAllComponents();
    EXPECT_TRUE(car->BodyVolumeCollider()->Enabled());
}

}  // namespace
}  // namespace game::testing
