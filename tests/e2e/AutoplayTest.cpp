/*
 * Plays the game inside the test process, one frame at a time, with the autopilot supplying the
 * input. SetUp hooks the autopilot into the main loop, and Step runs a frame and records the
 * procedure nodes and forms it finds afterwards. The two StartOn helpers raise the level while the
 * first load node is running, so that the load picks the wanted level. The tests keep calling Step
 * until a node appears, with a limit on the frames so that a stuck game fails instead of hanging,
 * and then check nodes, car, timer and coins.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "app/Autopilot.h"
#include "engine/core/Time.h"
#include "engine/loop/MainLoop.h"
#include "engine/scene/Transform.h"
#include "engine/ui/EventSystem.h"
#include "game/car/CarControlInput.h"
#include "game/car/LevelCarSystem.h"
#include "game/car/PlayerCarEntity.h"
#include "game/car/player/PlayerCarForwardSpeedUpdater.h"
#include "game/car/player/PlayerCarReachFinishLineHandler.h"
#include "game/car/player/PlayerCarUpgradeEffect.h"
#include "game/data/GameDataSystem.h"
#include "game/kernel/TypeName.h"
#include "game/level/ChaseLevelRacingNode.h"
#include "game/level/LevelFirstLoadNode.h"
#include "game/level/LevelRoadContentLoadSystem.h"
#include "game/level/LevelTimerSystem.h"
#include "game/level/LevelWaitingStartNode.h"
#include "game/procedure/GameProcedure.h"
#include "game/report/ReportEventSystem.h"
#include "game/ui/UIConfig.h"
#include "game/ui/UIUtility.h"
#include "tests/game/ShippedGameFixture.h"

namespace app {
namespace {

using ::testing::ElementsAre;

// The autopilot plays from a fresh save, headless, through the real pointer path.
class AutoplayTest : public game::testing::ShippedGameFixture {
protected:
    void SetUp() override {
        ShippedGameFixture::SetUp();
        Autopilot* pilot = &autopilot;
        engine::MainLoop::Instance().SetInputHook([pilot] {
            // The autopilot goes first, so the event system processes its pointer input in the
            // same frame.
            pilot->UpdateThisFrame();
            engine::EventSystem::Instance().Process();
        });
    }

    // One frame, noting which node runs and what the player sees.
    void Step() {
        RunFrame();
        // Read after the frame, so a node that is entered and left within a single frame is not
        // recorded.
        const game::ProcedureNodeBase* node = game::GameProcedure::RunningNode();
        std::string name = node != nullptr ? game::TypeFullName(typeid(*node)) : "none";
        // Cuts the namespace: "game::TutorialNode" becomes "TutorialNode". Without a colon rfind
        // returns npos, and npos + 1 wraps to 0, so "none" stays whole.
        name = name.substr(name.rfind(':') + 1);
        // A node that runs for many frames is listed once; one that is entered again later gets a
        // second entry.
        if (nodes.empty() || nodes.back() != name) {
            nodes.push_back(name);
        }
        // The flags are only ever set, so a test can still tell that a form was shown after it has
        // closed.
        if (game::UIUtility::IsFormOpened(game::UIFormType::TipsPopupForm())) {
            sawTips = true;
        }
        if (game::UIUtility::IsFormOpened(game::UIFormType::ControlForm())) {
            sawControl = true;
        }
    }

    // Steps to the first level load and makes it level 2, the race, before anything is loaded
    // (the loading screen is still opening). Returns the frames stepped.
    int StartOnTheRaceLevel() {
        int frames = 0;
        // The limit is 10 s at 60 frames a second. dynamic_cast turns a null node into null, so
        // frames without a running node simply continue the loop.
        while (frames < 600 && dynamic_cast<game::LevelFirstLoadNode*>(
                                   game::GameProcedure::RunningNode()) == nullptr) {
            Step();
            ++frames;
        }
        // ASSERT needs a function that returns void, so this one reports with EXPECT and guards
        // the pointer itself.
        EXPECT_NE(game::GameDataSystem::Get(), nullptr);
        if (game::GameDataSystem* data = game::GameDataSystem::Get()) {
            data->IncreaseLevel();
            EXPECT_EQ(data->Level(), 2);
        }
        return frames;
    }

    // Steps to the first level load and makes it the upgrade level, level 3, with the coins
    // given, before anything is loaded. Returns the frames stepped.
    int StartOnTheUpgradeLevel(int coins) {
        // The level goes from 1 to 2 in there and to 3 below, with no frame in between, so level 2
        // never starts loading.
        int frames = StartOnTheRaceLevel();
        if (game::GameDataSystem* data = game::GameDataSystem::Get()) {
            data->IncreaseLevel();
            data->IncreaseCoin(coins);
            EXPECT_EQ(data->CurrentLevel(), 3);
        }
        return frames;
    }

    // Has to live as long as the fixture, because the input hook holds a plain pointer to it.
    Autopilot autopilot{5};
    // Filled by Step alone, so back() needs at least one frame to have been stepped.
    std::vector<std::string> nodes;
    bool sawTips = false;
    bool sawControl = false;
};

TEST_F(AutoplayTest, FromAFreshSaveTheAutopilotTapsThroughToADrivingChase) {
    int frames = 0;
    // Either node ends this stage: the autopilot may still be at the waiting start or already in
    // the race. The limit is 1800 frames.
    while (
        frames < 60 * 30 &&
        dynamic_cast<game::LevelWaitingStartNode*>(game::GameProcedure::RunningNode()) == nullptr &&
        dynamic_cast<game::LevelRacingBaseNode*>(game::GameProcedure::RunningNode()) == nullptr) {
        Step();
        ++frames;
    }
    // Slow motion from the waiting start until the first touch.
    int slowFrames = 0;
    auto* racing = dynamic_cast<game::LevelRacingBaseNode*>(game::GameProcedure::RunningNode());
    // frames carries on from the loop above, so 2400 is the limit for both stages together. The
    // node is fetched again after every step, since the running node can change in any frame.
    while (frames < 60 * 40 && (racing == nullptr || !racing->FirstTouchHandled())) {
        Step();
        ++frames;
        racing = dynamic_cast<game::LevelRacingBaseNode*>(game::GameProcedure::RunningNode());
        // Counts only frames in which the racing node runs and is still untouched; slow frames of
        // the waiting start are not included.
        if (racing != nullptr && !racing->FirstTouchHandled()) {
            EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.1f);
            ++slowFrames;
        }
    }
    // Checked before the pointer is used, as the loop can also end on its limit without a race.
    ASSERT_NE(racing, nullptr) << "no race after " << frames << " frames";
    ASSERT_TRUE(racing->FirstTouchHandled());
    EXPECT_GT(slowFrames, 10) << "a person takes a moment before the first touch";
    EXPECT_THAT(nodes, ElementsAre("GameStartUpInitNode", "LevelFirstLoadNode", "TutorialNode",
                                   "BeforeStartUpgradePropertiesNode", "LevelWaitingStartNode",
                                   "ChaseLevelRacingNode"));
    EXPECT_TRUE(sawTips);
    EXPECT_TRUE(sawControl);
    // Together with sawTips this shows that the pop-up was opened and then tapped away.
    EXPECT_FALSE(game::UIUtility::IsFormOpened(game::UIFormType::TipsPopupForm()));

    // Back to full speed after the configured half second of real time, exactly: the tween
    // took its first step in the frame that handled the touch.
    int tweenFrames = 1;
    // The frame of the touch is counted already, so 29 more steps make the expected 30. The limit
    // of 120 ends the loop if the scale never gets back to 1.
    while (engine::Time::TimeScale() < 1.0f && tweenFrames < 120) {
        Step();
        ++tweenFrames;
    }
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_EQ(tweenFrames, 30) << "0.5 s at 60 frames a second";

    // Then it drives, changing lanes.
    game::PlayerCarEntity* car = game::LevelCarSystem::Get()->PlayerCar();
    const float startZ = car->CachedTransform()->Position().z;
    float minX = 0.0f;
    float maxX = 0.0f;
    for (int i = 0; i < 60 * 40; ++i) {
        Step();
        const float x = car->CachedTransform()->Position().x;
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
    }
    // The loop covers 40 s at 60 frames a second, so this asks for an average of more than 5 units
    // a second along z.
    EXPECT_GT(car->CachedTransform()->Position().z - startZ, 200.0f);
    EXPECT_GT(maxX - minX, 3.0f) << "the car never left its lane";
    EXPECT_GT(autopilot.Drags(), 0);
}

TEST_F(AutoplayTest, ARaceLevelStartsThroughTheNormalRacingNode) {
    int frames = StartOnTheRaceLevel();
    // Waiting for the base class lets any racing node end the loop, so a wrong kind of race shows
    // up by its name below and not as a timeout.
    while (frames < 60 * 40 && dynamic_cast<game::LevelRacingBaseNode*>(
                                   game::GameProcedure::RunningNode()) == nullptr) {
        Step();
        ++frames;
    }
    EXPECT_EQ(nodes.back(), "NormalLevelRacingNode");
    ASSERT_NE(game::LevelRoadContentLoadSystem::Get(), nullptr);
    // These two tell the level kinds apart: the race has opponents to outrun and no enemy cars to
    // crash.
    EXPECT_TRUE(game::LevelRoadContentLoadSystem::Get()->HaveRacingNpcCars());
    EXPECT_FALSE(game::LevelRoadContentLoadSystem::Get()->HaveEnemyCars());
    // The loop stopped on the first racing frame, before any touch, so slow motion must already be
    // on.
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.1f);
}

TEST_F(AutoplayTest, TheAutopilotDrivesARaceLevelToTheFinishLine) {
    int frames = StartOnTheRaceLevel();
    // Two minutes of race time at the most, slow motion and loading included.
    while (frames < 60 * 150 && nodes.back() != "NormalLevelEvaluationNode") {
        Step();
        ++frames;
    }
    ASSERT_EQ(nodes.back(), "NormalLevelEvaluationNode")
        << "no finish after " << frames << " frames";
    EXPECT_THAT(nodes, ::testing::Contains("NormalLevelRacingNode"));
    const game::LevelTimerSystem* timer = game::LevelTimerSystem::Get();
    ASSERT_NE(timer, nullptr);
    // The clock has to stop at the finish but keep its value, which the two range checks then
    // read.
    EXPECT_FALSE(timer->TimerRunning());
    EXPECT_GT(timer->RacingSeconds(), 30.0f);
    EXPECT_LT(timer->RacingSeconds(), 90.0f);

    // The car brakes to a stop past the line and keeps no driving component.
    game::PlayerCarEntity* car = game::LevelCarSystem::Get()->PlayerCar();
    // Gives the car 5 s to brake before its components and position are checked.
    for (int i = 0; i < 60 * 5; ++i) {
        Step();
    }
    EXPECT_FALSE(car->ContainComponent(game::PlayerCarForwardSpeedUpdater::UniqueId()));
    EXPECT_FALSE(car->ContainComponent(game::CarControlInput::UniqueId()));
    EXPECT_FALSE(car->ContainComponent(game::PlayerCarReachFinishLineHandler::UniqueId()));
    const float stoppedAt = car->CachedTransform()->Position().z;
    Step();
    // Compared exactly: with the car at rest, one more frame must not move it at all.
    EXPECT_EQ(car->CachedTransform()->Position().z, stoppedAt);
}

TEST_F(AutoplayTest, OnTheUpgradeLevelItTakesTheGuideBuysTheCheapestFirstAndStarts) {
    int frames = StartOnTheUpgradeLevel(330);
    // The guide, the home screen and the hop all come and go before the race, so each is noted in
    // the frame it appears.
    bool sawGuide = false;
    bool sawHome = false;
    bool carHopped = false;
    while (frames < 60 * 40 && dynamic_cast<game::LevelRacingBaseNode*>(
                                   game::GameProcedure::RunningNode()) == nullptr) {
        Step();
        ++frames;
        sawGuide = sawGuide || game::UIUtility::IsFormOpened(game::UIFormType::NoviceGuideForm());
        sawHome = sawHome || game::UIUtility::IsFormOpened(game::UIFormType::HomeForm());
        // The car system does not exist in the early frames and may have no player car yet, so
        // both are checked before use.
        const game::PlayerCarEntity* car = game::LevelCarSystem::Get() != nullptr
                                               ? game::LevelCarSystem::Get()->PlayerCar()
                                               : nullptr;
        carHopped = carHopped || (car != nullptr &&
                                  car->ContainComponent(game::PlayerCarUpgradeEffect::UniqueId()));
    }
    ASSERT_NE(dynamic_cast<game::LevelRacingBaseNode*>(game::GameProcedure::RunningNode()), nullptr)
        << "no race after " << frames << " frames";
    EXPECT_TRUE(sawGuide);
    EXPECT_TRUE(sawHome);
    EXPECT_TRUE(carHopped) << "a purchase makes the player car hop";
    // Only asks that both nodes were passed, in whatever order and among whatever others.
    EXPECT_THAT(nodes, ::testing::IsSupersetOf(
                           {"BeforeStartUpgradePropertiesNode", "LevelWaitingStartNode"}));
    // Also rules out a home screen that is still on its way to opening.
    EXPECT_FALSE(game::UIUtility::IsFormOpenedOrOpening(game::UIFormType::HomeForm()));
    EXPECT_FALSE(game::LevelCarSystem::Get()->PlayerCar()->ContainComponent(
        game::PlayerCarUpgradeEffect::UniqueId()))
        << "the hop ends with the home screen";

    // The guide's Boost for 100, then the cheapest the coins cover: Damage and Bonus at 100
    // each, while Boost's second level at 130 is more than the 30 left.
    const game::GameDataSystem* data = game::GameDataSystem::Get();
    EXPECT_TRUE(data->ClickedForceGuideUpgrade());
    EXPECT_EQ(data->Coin(), 30);
    using Upgrade = game::ReportEventSystem::Upgrade;
    // Each entry holds the level played, the property, the level it reached and the coins left:
    // 330 - 100 = 230, then 130, then 30.
    EXPECT_THAT(game::ReportEventSystem::Get()->Upgrades(),
                ElementsAre(Upgrade{3, game::PlayerPropertyType::Boost, 2, 230},
                            Upgrade{3, game::PlayerPropertyType::Damage, 2, 130},
                            Upgrade{3, game::PlayerPropertyType::Bonus, 2, 30}));
    // The purchase made under the guide counts too, so the total matches the three reported
    // upgrades.
    EXPECT_EQ(autopilot.Purchases(), 3);
}

}  // namespace
}  // namespace app
