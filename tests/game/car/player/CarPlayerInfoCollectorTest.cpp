/*
 * Attaches a CarPlayerInfoCollector to a player car and reads back its counters and what reaches
 * the ReportEventSystem. AddCollector prepares the setting, the data system, the report system and
 * the car before the collector goes on. The tests then fire obstacle and strip events at the car
 * itself, and touch and finish-line events through the framework's hub, with a frame run before
 * the hub's effects are checked. Time is expected in frames of 1/64 s.
 */
#include "game/car/player/CarPlayerInfoCollector.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/SettingsAsset.h"
#include "framework/event/EventComponent.h"
#include "game/data/SettingUtility.h"
#include "game/events/AccelerationAreaEvents.h"
#include "game/events/OnPlayerReachFinishLineEventArgs.h"
#include "game/events/PlayerCarCollideEvents.h"
#include "game/events/PlayerTouchEvents.h"
#include "game/kernel/Framework.h"
#include "game/report/ReportEventSystem.h"
#include "tests/game/car/player/PlayerCarCollisionFixture.h"

namespace game::testing {
namespace {

class CarPlayerInfoCollectorTest : public PlayerCarCollisionFixture {
protected:
    // The game setting's operation and race levels; the save data plays level 1.
    CarPlayerInfoCollector* AddCollector(const std::string& operationLevel, int raceLevel) {
        // operationLevel is spliced in as raw JSON, so a caller passes array text such as "[3, 1,
        // 1]" and not a quoted string.
        const std::string path =
            tree.Write("Setting/GameSetting.asset",
                       R"({"type": "GameSetting", "data": {"operationLevel": )" + operationLevel +
                           R"(, "raceLevel": )" + std::to_string(raceLevel) + "}}");
        gameSetting = engine::AssetDatabase::Instance()
                          .LoadAssetNow<engine::SettingsAsset<GameSetting>>(path)
                          ->Data();
        // The setting is handed over by address, so it is first copied into gameSetting, which
        // outlives this method.
        SettingUtility::SetGameSetting(&gameSetting);
        data = CreateDataSystem();
        reports = SystemBase::New<ReportEventSystem>();
        car = AddPlayer();
        auto* collector = new CarPlayerInfoCollector();
        car->AddComponent(collector);
        return collector;
    }

    template <typename E>
    static void FireOnHub(E* e) {
        Framework::EventComponent()->Fire(nullptr, e);
    }
    void Touch(bool down) {
        if (down) {
            FireOnHub(OnPlayerTouchDownEventArgs::Create(nullptr, engine::Vector2(0.0f)));
        } else {
            FireOnHub(OnPlayerTouchUpEventArgs::Create(nullptr, engine::Vector2(0.0f)));
        }
        // Each touch costs one frame, and the expected times have to allow for it.
        Frame();
    }

    // Both pointers are null until AddCollector has run, so a test calls it first.
    PlayerCarEntity* car = nullptr;
    ReportEventSystem* reports = nullptr;
};

TEST_F(CarPlayerInfoCollectorTest, CountsStripsObstacleFramesAndRaceTime) {
    CarPlayerInfoCollector* collector = AddCollector("[]", 0);
    // A contact of five frames counts five; a strip counts once.
    for (int i = 0; i < 5; ++i) {
        car->FireComponentInnerEvent(car, OnObstacleCollideInnerEventArgs::Create(nullptr));
    }
    car->FireComponentInnerEvent(car, OnCollideAccelerationAreaInnerEventArgs::Create());
    EXPECT_EQ(collector->HitStaticObstacleCount(), 5);
    EXPECT_EQ(collector->AccelerateCount(), 1);

    Frames(64);
    EXPECT_EQ(collector->Timer(), 0.0f) << "the timer waits for the race start";
    collector->IsTimeCount = true;
    Frames(64);
    // 1/64 is a power of two, so 64 steps of it add up to 1.0 without rounding error.
    EXPECT_FLOAT_EQ(collector->Timer(), 1.0f);
    // Outside the operation levels a release reports nothing and the timer goes on.
    Touch(false);
    EXPECT_TRUE(reports->LevelOperations().empty());
    EXPECT_TRUE(collector->IsTimeCount);
}

TEST_F(CarPlayerInfoCollectorTest, AnOperationLevelReportsEachGestureFromTouchToRelease) {
    // The save's level 1 is listed twice; the single record expected after the first release shows
    // that a duplicate entry does not report twice.
    CarPlayerInfoCollector* collector = AddCollector("[3, 1, 1]", 0);
    collector->IsTimeCount = true;  // the race start
    Frames(31);
    Touch(false);  // the first gesture runs from the race start
    ASSERT_EQ(reports->LevelOperations().size(), 1u);
    // 31 frames plus the one run by the release itself make 32.
    EXPECT_FLOAT_EQ(reports->LevelOperations()[0].time, 32.0f / 64.0f);
    EXPECT_EQ(reports->LevelOperations()[0].moveOperationScreenWidth, 0.0f);
    EXPECT_EQ(reports->LevelOperations()[0].level, 1);
    EXPECT_FALSE(collector->IsTimeCount);
    EXPECT_EQ(collector->Timer(), 0.0f);

    Frames(10);
    EXPECT_EQ(collector->Timer(), 0.0f) << "between gestures nothing is measured";
    Touch(true);
    Frames(15);
    // The evaluation reports a gesture still running, and it starts afresh.
    collector->PlayerInfoReportInEvaluation();
    ASSERT_EQ(reports->LevelOperations().size(), 2u);
    // The frame of the touch-down is not measured here: 15 frames follow it and 15 are expected.
    EXPECT_FLOAT_EQ(reports->LevelOperations()[1].time, 15.0f / 64.0f);
    EXPECT_FALSE(collector->IsTimeCount);

    // Leaving undoes the listening: a later release reports nothing.
    car->RemoveComponent(CarPlayerInfoCollector::UniqueId());
    Touch(true);
    Touch(false);
    EXPECT_EQ(reports->LevelOperations().size(), 2u);
}

struct PlaceCase {
    const char* name;
    int raceLevel;
    // The whole list expected from Guide3Ranks(), so an empty one demands that nothing was
    // reported.
    std::vector<int> reported;
};

class CarPlayerInfoCollectorPlaceTest : public CarPlayerInfoCollectorTest,
                                        public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(CarPlayerInfoCollectorPlaceTest, OnlyTheRaceLevelReportsThePlaceAtTheFinishLine) {
    CarPlayerInfoCollector* collector = AddCollector("[]", GetParam().raceLevel);
    collector->rank = 2;  // two opponents were across first
    FireOnHub(OnPlayerReachFinishLineEventArgs::Create(car));
    Frame();
    // The rank counts from zero while the report counts from one, so rank 2 is reported as place
    // 3.
    EXPECT_EQ(reports->Guide3Ranks(), GetParam().reported);
}

// The case names become part of the test names, where GoogleTest accepts only letters, digits and
// underscores and needs each name to be unique in the suite.
INSTANTIATE_TEST_SUITE_P(Levels, CarPlayerInfoCollectorPlaceTest,
                         ::testing::Values(PlaceCase{"RaceLevel", 1, {3}},
                                           PlaceCase{"AnotherLevel", 2, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game::testing
