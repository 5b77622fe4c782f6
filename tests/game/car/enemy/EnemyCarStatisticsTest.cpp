/*
 * Checks what is recorded about the player and the enemies during a chase: the time until the
 * player first comes close, the rams with the gaps between them, and the single time stop. The
 * player stands still while the tests move the enemies, run frames and then read the report
 * system, the player's collector or the time scale. Sixty-four frames make one second here, so the
 * expected times follow from the frame counts. Both distance limits are strict: an enemy at
 * exactly the limit does not count as close yet.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/SettingsAsset.h"
#include "engine/core/Time.h"
#include "framework/event/EventComponent.h"
#include "game/car/enemy/EnemyCarDistanceRecord.h"
#include "game/car/enemy/EnemyCarInfoCollector.h"
#include "game/car/player/CarPlayerInfoCollector.h"
#include "game/data/SettingUtility.h"
#include "game/events/OnEnemyCarTimeStopTipEventArgs.h"
#include "game/events/PlayerCarCollideEvents.h"
#include "game/kernel/Framework.h"
#include "game/report/ReportEventSystem.h"
#include "tests/game/car/enemy/EnemyCarFixture.h"

namespace game::testing {
namespace {

// The game setting's chase and time-stop distances; the save plays level 1.
class EnemyCarStatisticsTest : public EnemyCarFixture {
protected:
    // The base set-up runs first because the asset is written into the tree it provides. The two
    // distances set here, 20 and 15, are the source of the 19.9 and 14.9 used in the tests.
    void SetUp() override {
        EnemyCarFixture::SetUp();
        const std::string path = tree.Write(
            "Setting/GameSetting.asset",
            R"({"type": "GameSetting", "data": {"chaseDistance": 20, "timeStopDistanceToEnemy": 15}})");
        gameSetting = engine::AssetDatabase::Instance()
                          .LoadAssetNow<engine::SettingsAsset<GameSetting>>(path)
                          ->Data();
        // Receives the address of the fixture's own object, so that object must outlive any use of
        // the setting.
        SettingUtility::SetGameSetting(&gameSetting);
        data = CreateDataSystem();
        reports = SystemBase::New<ReportEventSystem>();
        player = AddCar(0.0f);
        // A speed of zero keeps the player in place, so the distance to an enemy changes only when
        // a test moves that enemy.
        player->AddComponent(new FixedSpeedUpdater(0.0f));
        collector = new CarPlayerInfoCollector();
        player->AddComponent(collector);
    }

    // Sends the ram event straight to the enemy's components, so no physical contact is needed and
    // the number of rams is exactly the number of calls.
    void Ram(EnemyCarEntity* car) {
        car->FireComponentInnerEvent(
            nullptr, OnCollideByPlayerCarInnerEventArgs::Create(player, engine::Vector3(0.0f)));
    }
    // Also sets x to 0, so an enemy that was added at x = -3 or 3 ends up straight ahead and its
    // distance is simply z.
    static void MoveTo(EnemyCarEntity* car, float z) {
        car->CachedTransform()->SetPosition(engine::Vector3(0.0f, 0.0f, z));
    }

    ReportEventSystem* reports = nullptr;
    PlayerCarEntity* player = nullptr;
    CarPlayerInfoCollector* collector = nullptr;
};

TEST_F(EnemyCarStatisticsTest, TheChaseTimeIsReportedOnceWhenThePlayerFirstComesClose) {
    EnemyCarEntity* car = AddEnemy(engine::Vector3(0.0f, 0.0f, 30.0f));
    auto* statistics = new EnemyCarInfoCollector();
    car->AddComponent(statistics);
    Frames(64);
    EXPECT_FLOAT_EQ(statistics->ChaseTime(), 1.0f);
    EXPECT_TRUE(reports->ChaseTimes().empty());
    MoveTo(car, 20.0f);  // exactly the chase distance: still out of reach
    Frames(32);
    EXPECT_FLOAT_EQ(statistics->ChaseTime(), 1.5f);
    MoveTo(car, 19.9f);
    Frame();
    ASSERT_EQ(reports->ChaseTimes().size(), 1u);
    // 64 + 32 frames at 1/64 s make 1.5 s. The frame in which the enemy is first found close adds
    // nothing to the time.
    EXPECT_EQ(reports->ChaseTimes()[0], (ReportEventSystem::ChaseTime{1.5f, 1}));
    EXPECT_TRUE(statistics->IsChaseTime());
    MoveTo(car, 40.0f);
    Frames(10);
    MoveTo(car, 5.0f);
    Frames(10);
    EXPECT_EQ(reports->ChaseTimes().size(), 1u) << "once per enemy";
    EXPECT_FLOAT_EQ(statistics->ChaseTime(), 1.5f);
}

TEST_F(EnemyCarStatisticsTest, EachRamIsCountedWithTheSecondsSinceTheLastRamOfAnyEnemy) {
    EnemyCarEntity* first = AddEnemy(engine::Vector3(-3.0f, 0.0f, 30.0f));
    EnemyCarEntity* second = AddEnemy(engine::Vector3(3.0f, 0.0f, 30.0f));
    first->AddComponent(new EnemyCarInfoCollector());
    second->AddComponent(new EnemyCarInfoCollector());
    Frames(64);
    // Two enemies, one player: the gap counts seconds, not seconds per enemy.
    EXPECT_FLOAT_EQ(collector->HitEnemyGapTime, 1.0f);
    Ram(first);
    Frames(32);
    Ram(second);
    EXPECT_EQ(collector->HitEnemyCount, 2);
    // The last two numbers are the running ram count and the gap: 64 frames before the first ram
    // give 1.0 s, and 32 more before the second give 0.5 s. The second gap starts at the first ram
    // although another enemy was hit.
    EXPECT_EQ(reports->EnemyHits(),
              (std::vector<ReportEventSystem::EnemyHit>{{1, 1, 1.0f}, {1, 2, 0.5f}}));
    EXPECT_EQ(collector->HitEnemyGapTime, 0.0f);
}

TEST_F(EnemyCarStatisticsTest, RamsCountOnThePlayersStatisticsOfTheMomentAndNoneOnceTheyAreGone) {
    EnemyCarEntity* car = AddEnemy(engine::Vector3(0.0f, 0.0f, 30.0f));
    car->AddComponent(new EnemyCarInfoCollector());
    Frames(2);
    // The evaluation takes the statistics off the car while the enemies are still there.
    player->RemoveComponent(CarPlayerInfoCollector::UniqueId());
    Frames(2);
    Ram(car);
    Frames(2);
    EXPECT_TRUE(reports->EnemyHits().empty());
    auto* replaced = new CarPlayerInfoCollector();
    player->AddComponent(replaced);
    Frames(2);
    Ram(car);
    // The count is 1, not 2: the ram made while the player had no statistics is dropped, not kept
    // for the next collector.
    EXPECT_EQ(replaced->HitEnemyCount, 1);
    EXPECT_EQ(reports->EnemyHits().size(), 1u);
}

TEST_F(EnemyCarStatisticsTest, TheTimeStopComesOncePerLevelWhenThePlayerComesClose) {
    EnemyCarEntity* first = AddEnemy(engine::Vector3(-3.0f, 0.0f, 30.0f));
    EnemyCarEntity* second = AddEnemy(engine::Vector3(3.0f, 0.0f, 40.0f));
    first->AddComponent(new EnemyCarDistanceRecord());
    second->AddComponent(new EnemyCarDistanceRecord());
    EventCounter tips;
    Framework::EventComponent()->Subscribe(OnEnemyCarTimeStopTipEventArgs::UniqueId(),
                                           tips.Handler());
    Frames(10);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    MoveTo(first, 15.0f);  // exactly the distance: not yet
    Frame();
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    MoveTo(first, 14.9f);
    Frame();
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    EXPECT_EQ(tips.count, 1);
    // Both enemies lose the component, although the second one is still at z = 40 and never came
    // close. This is what keeps it from stopping time later.
    EXPECT_FALSE(first->ContainComponent(EnemyCarDistanceRecord::UniqueId()));
    EXPECT_FALSE(second->ContainComponent(EnemyCarDistanceRecord::UniqueId()));
    // The tip's screen lets time run again; no enemy stops it a second time.
    engine::Time::SetTimeScale(1.0f);
    // Far inside the limit of 15, so only the missing component can explain that time keeps
    // running.
    MoveTo(second, 1.0f);
    Frames(5);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_EQ(tips.count, 1);
}

}  // namespace
}  // namespace game::testing
