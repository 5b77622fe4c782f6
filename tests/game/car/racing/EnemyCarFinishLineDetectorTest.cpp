#include "game/car/racing/EnemyCarFinishLineDetector.h"

#include <gtest/gtest.h>

#include <string>

#include "game/car/player/CarPlayerInfoCollector.h"
#include "game/car/racing/RacingNpcCarForwardMovement.h"
#include "tests/game/car/racing/RacingNpcCarFixture.h"

namespace game::testing {
namespace {

class EnemyCarFinishLineDetectorTest : public RacingNpcCarFixture {
protected:
    // The player standing at the origin with its statistics.
    CarPlayerInfoCollector* AddPlayerWithCollector() {
        PlayerCarEntity* player = AddPlayer();
        player->AddComponent(new CarPlayerInfoCollector());
        return Part<CarPlayerInfoCollector>(player);
    }
    // Sets the opponent cruising at 50 with its finish detector.
    static void Race(RacingNpcCarEntity* car) {
        car->AddComponent(new RacingNpcCarNormalForwardSpeedUpdater(50.0f));
        car->AddComponent(new RacingNpcCarForwardMovement());
        car->AddComponent(new EnemyCarFinishLineDetector());
    }
};

TEST_F(EnemyCarFinishLineDetectorTest, EveryOpponentOverTheLinePushesThePlayersPlaceBackByOne) {
    CarPlayerInfoCollector* collector = AddPlayerWithCollector();
    RacingNpcCarEntity* first = AddOpponent({-3.8f, 0.0f, 20.0f});
    RacingNpcCarEntity* second = AddOpponent({3.8f, 0.0f, 5.0f});
    Race(first);
    Race(second);
    AddFinishLine(40.0f);
    // The first nose (22.1) reaches the line after 17.9 at 50 a second, in the move of frame
    // 23; the detector, which looks before the car moves, sees it in frame 24.
    Frames(23);
    EXPECT_EQ(collector->rank, 0);
    Frame();
    EXPECT_EQ(collector->rank, 1);
    EXPECT_EQ(Part<EnemyCarFinishLineDetector>(first), nullptr);
    EXPECT_NE(Part<EnemyCarFinishLineDetector>(second), nullptr);
    Frames(64);
    EXPECT_EQ(collector->rank, 2);
    EXPECT_EQ(Part<EnemyCarFinishLineDetector>(second), nullptr);
    // Both are past the line now and still driving: nothing more counts.
    Frames(64);
    EXPECT_EQ(collector->rank, 2);
}

TEST_F(EnemyCarFinishLineDetectorTest, AnOpponentCrossingTwiceCountsOnce) {
    CarPlayerInfoCollector* collector = AddPlayerWithCollector();
    RacingNpcCarEntity* car = AddOpponent({0.0f, 0.0f, 50.0f});
    car->AddComponent(new EnemyCarFinishLineDetector());
    AddFinishLine(51.0f);
    Frames(3);
    EXPECT_EQ(collector->rank, 1) << "once, though it overlaps the line in every frame";
    car->CachedTransform()->SetPosition({0.0f, 0.0f, 30.0f});
    Frames(2);
    car->CachedTransform()->SetPosition({0.0f, 0.0f, 50.0f});
    Frames(2);
    EXPECT_EQ(collector->rank, 1);
}

TEST_F(EnemyCarFinishLineDetectorTest, WithoutThePlayersStatisticsTheOpponentStillCrossesOnce) {
    struct Case {
        const char* name;
        bool player;
    };
    for (const Case& c : {Case{"no player", false}, Case{"a player without statistics", true}}) {
        SCOPED_TRACE(c.name);
        if (c.player) {
            AddPlayer();
        }
        RacingNpcCarEntity* car = AddOpponent({0.0f, 0.0f, 50.0f});
        car->AddComponent(new EnemyCarFinishLineDetector());
        AddFinishLine(51.0f);
        Frame();
        EXPECT_EQ(Part<EnemyCarFinishLineDetector>(car), nullptr);
    }
}

}  // namespace
}  // namespace game::testing
