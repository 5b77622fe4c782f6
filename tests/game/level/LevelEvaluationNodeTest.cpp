/*
 * Covers the stretch between a finished race or chase and the unload of its level: the reward, the
 * best time, the reports and the evaluation screen. The reward tests call static functions of
 * LevelEvaluationBaseNode on tables and saves they set up themselves. The flow tests load the
 * shipped level, let its clock run, stop it and enter an evaluation node by hand, then follow it
 * frame by frame. Meanwhile the fixture gathers unobserved async errors and completion events in
 * its members, which the tests compare at the end.
 */
#include "game/level/LevelEvaluationBaseNode.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <exception>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/async/AsyncScheduler.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "framework/event/EventComponent.h"
#include "game/camera/CameraEnemyCarCrashedUpdater.h"
#include "game/camera/LevelCameraEntity.h"
#include "game/camera/LevelCameraSystem.h"
#include "game/car/LevelCarSystem.h"
#include "game/car/PlayerCarEntity.h"
#include "game/car/enemy/EnemyCarEntity.h"
#include "game/car/player/CarPlayerInfoCollector.h"
#include "game/car/player/PlayerCarReachFinishLineHandler.h"
#include "game/data/GameDataSystem.h"
#include "game/data/GameSetting.h"
#include "game/data/LevelTable.h"
#include "game/data/SettingUtility.h"
#include "game/events/OnEnemyCarCrashedEventArgs.h"
#include "game/events/OnLevelEvaluationCompleteEventArgs.h"
#include "game/kernel/Framework.h"
#include "game/level/ChaseLevelEvaluationNode.h"
#include "game/level/GameUtility.h"
#include "game/level/LevelTimerSystem.h"
#include "game/level/NormalLevelEvaluationNode.h"
#include "game/level/UnloadChaseLevelNode.h"
#include "game/level/UnloadNormalLevelNode.h"
#include "game/report/ReportEventSystem.h"
#include "game/ui/forms/EvaluationForm.h"
#include "tests/game/ShippedGameFixture.h"
#include "tests/game/data/TableTestSupport.h"
#include "tests/game/ui/forms/PopupTestSupport.h"

namespace game {

// GoogleTest finds this by argument-dependent lookup, so it has to sit in namespace game, beside
// ReportEventSystem, and not in the anonymous namespace below. A failed match then prints a
// readable triple such as (1, 102, 119).
void PrintTo(const ReportEventSystem::EvaluationComplete& e, std::ostream* os) {
    *os << "(" << e.level << ", " << e.rewardCoin << ", " << e.accumulateCoin << ")";
}

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A level table whose rows 1..count pay the given base rewards (the last one repeating).
void UseLevelRewards(int count, std::vector<int> coins) {
    test::TableBytes bytes;
    bytes.Int32(count);
    for (int id = 1; id <= count; ++id) {
        // Needs at least one entry in coins. With {50, 25, 75, 40} and 30 rows, rows 1 to 4 take
        // the four values in turn and rows 5 to 30 pay 40 again.
        const int coin = coins[std::min<std::size_t>(id - 1, coins.size() - 1)];
        // The columns must be written in the order in which LevelTable::Parse reads them. Apart
        // from the id and the coins they are the same in all rows.
        bytes.Int32(id).Int32(1).Array({2, 3}).Int32(6).Int32(2).Int32(6).Int32(1).Int32(1);
        bytes.Int32(coin).Array({});
    }
    LevelTable::Parse(bytes.Bytes());
}

class LevelEvaluationRewardTest : public testing::PopupFixture {
protected:
    // Goes up one upgrade at a time and cannot go down: asking for a level below the current one
    // changes nothing.
    void SetBonusLevel(int level) {
        while (data->BonusLevel() < level) {
            data->UpgradePlayerProperty(PlayerPropertyType::Bonus);
        }
    }
};

TEST_F(LevelEvaluationRewardTest, EveryBonusLevelAddsTwoPercentRoundedHalfToEven) {
    struct Case {
        int bonusLevel;
        int evaluationCoin;
        int reward;
    };
    // The reward is coins x (1 + 0.02 x bonus level): 50 coins at level 5 give 55, and 100 at
    // level 10 give 120. Zero coins stay zero at any level.
    const Case cases[] = {
        {1, 50, 51},
        {5, 50, 55},
        {25, 50, 75},
        {10, 100, 120},
        // 25.5 and 76.5: halfway, to the even neighbour.
        {1, 25, 26},
        {1, 75, 76},
        {0, 0, 0},
        {3, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LevelEvaluationBaseNode::BonusCount(c.bonusLevel, c.evaluationCoin), c.reward)
            << c.bonusLevel << " x " << c.evaluationCoin;
    }
    // 2.5 goes down to 2 and 3.5 up to 4, since halves go to the even neighbour. 41.49 is no half
    // and simply goes to the nearest number, 41.
    EXPECT_EQ(LevelEvaluationBaseNode::RoundHalfToEven(2.5f), 2);
    EXPECT_EQ(LevelEvaluationBaseNode::RoundHalfToEven(3.5f), 4);
    EXPECT_EQ(LevelEvaluationBaseNode::RoundHalfToEven(41.49f), 41);
}

TEST_F(LevelEvaluationRewardTest, TheRewardTakesTheSavedLevelsRowAndTheLastRowPastTheTable) {
    UseLevelRewards(30, {50, 25, 75, 40});
    struct Case {
        int currentLevel;
        int bonusLevel;
        int reward;
    };
    // 75 x 1.1 is 82.5, which goes to 82. Level 40 plays with row 30, which repeats the last
    // reward (40).
    const Case cases[] = {{1, 1, 51}, {2, 1, 26}, {3, 1, 76}, {3, 5, 82}, {30, 5, 44}, {40, 5, 44}};
    // One save serves all the cases, so their bonus levels must not fall from one case to the
    // next: SetBonusLevel can only raise. Row 30 pays 40, and 40 x 1.1 gives the 44 expected for
    // levels 30 and 40.
    for (const Case& c : cases) {
        GoToLevel(c.currentLevel);
        SetBonusLevel(c.bonusLevel);
        EXPECT_EQ(LevelEvaluationBaseNode::GetCurrentLevelBonusCount(), c.reward)
            << "level " << c.currentLevel << ", bonus " << c.bonusLevel;
    }
    // Parsing again replaces the table while the save keeps level 40 and bonus level 5. Row 30 now
    // pays 50, so the reward becomes 50 x 1.1 = 55.
    UseLevelRewards(30, {50});
    EXPECT_EQ(LevelTable::GetMaxId(), 30);
    EXPECT_EQ(data->CurrentLevel(), 40);
    EXPECT_EQ(LevelEvaluationBaseNode::GetCurrentLevelBonusCount(), 55);
}

TEST_F(LevelEvaluationRewardTest, OnlyABetterPositivePassTimeBecomesTheBestTime) {
    // The starting value is read and not assumed; what matters is that a pass time of 0 leaves it
    // as it was.
    const float none = data->BestGamePassTime();
    LevelEvaluationBaseNode::SetGameBestPassTime(0.0f);
    EXPECT_EQ(data->BestGamePassTime(), none) << "a pass time of 0 keeps the best time";
    LevelEvaluationBaseNode::SetGameBestPassTime(42.5f);
    EXPECT_FLOAT_EQ(data->BestGamePassTime(), 42.5f);
    // Covers zero, a negative time, the best time itself and a slower one. Zero and -3 are smaller
    // than 42.5, so a plain "less than" test would wrongly accept them.
    for (const float worse : {0.0f, -3.0f, 42.5f, 60.0f}) {
        LevelEvaluationBaseNode::SetGameBestPassTime(worse);
        EXPECT_FLOAT_EQ(data->BestGamePassTime(), 42.5f) << worse;
    }
    LevelEvaluationBaseNode::SetGameBestPassTime(38.25f);
    EXPECT_FLOAT_EQ(data->BestGamePassTime(), 38.25f);
}

// The shipped level 1 loaded and started as a race or a chase would start it, with its race
// clock run for a while; then an evaluation node takes over.
class LevelEvaluationFlowTest : public testing::ShippedGameFixture {
protected:
    void SetUp() override {
        ShippedGameFixture::SetUp();
        // A screen to tap on, as a phone's.
        engine::Screen::SetSize(1080, 1920);
        // An exception in a task that nobody awaits would not reach the test body. Its text is
        // kept here, so a test can require that there was none, or exactly one.
        engine::AsyncScheduler::SetUnobservedExceptionHandler([this](std::exception_ptr error) {
            try {
                // An exception_ptr gives access to its exception only by being rethrown.
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                errors.push_back(e.what());
            }
        });
        Framework::EventComponent()->Subscribe(
            OnLevelEvaluationCompleteEventArgs::UniqueId(),
            framework::EventComponent::Handler::Create<&LevelEvaluationFlowTest::OnEvaluated>(
                this));
    }
    void TearDown() override {
        // The handler captured this fixture, so it is taken out before the fixture is destroyed.
        engine::AsyncScheduler::SetUnobservedExceptionHandler(nullptr);
        // A chase sets the time scale to 0, and a test that ends early could leave it there for
        // the teardown that follows.
        engine::Time::SetTimeScale(1.0f);
        engine::EventSystem::Instance().Reset();
        ShippedGameFixture::TearDown();
        engine::Screen::Reset();
    }

    // Gives the car and camera the components of a started level without entering a racing node.
    // The clock runs for raceFrames frames and is then stopped, so the pass time no longer changes
    // while an evaluation is followed.
    void StartLevel(bool isChaseLevel, int raceFrames = 120) {
        ASSERT_TRUE(RunUntilTutorial(1200));
        car = LevelCarSystem::Get()->PlayerCar();
        ASSERT_NE(car, nullptr);
        GameUtility::AddPlayerCarLevelStartComponents(car, isChaseLevel);
        GameUtility::SetCameraLevelStartComponents(LevelCameraSystem::Get()->CurrentCamera(),
                                                   isChaseLevel);
        // The components were just added; the car is asked for its collector after a frame has
        // run.
        RunFrame();
        collector = car->GetComponent<CarPlayerInfoCollector>(CarPlayerInfoCollector::UniqueId());
        ASSERT_NE(collector, nullptr);
        timer = SystemBase::New<LevelTimerSystem>();
        timer->StartWatch();
        for (int i = 0; i < raceFrames; ++i) {
            RunFrame();
        }
        timer->StopWatch();
    }

    template <typename Node>
    Node* Enter() {
        // The procedure takes ownership, so the returned pointer is good only as long as that node
        // stays the running one. The cast gives null if another node took its place.
        GameProcedure::Current()->EnterNodeForTests(std::make_unique<Node>());
        return dynamic_cast<Node*>(GameProcedure::RunningNode());
    }

    EvaluationForm* RunUntilRewardShows(int maxFrames = 600) {
        // The tutorial's hint, which the level opened, has been read by the time it ends.
        for (const int hint : {UIFormType::TipsPopupForm(), UIFormType::TutorialPopupForm(),
                               UIFormType::ObstaclePopupForm()}) {
            UIUtility::CloseForm(hint);
        }
        for (int i = 0; i < maxFrames; ++i) {
            RunFrame();
            auto* form = UIUtility::GetForm<EvaluationForm>(UIFormType::EvaluationForm());
            // An open screen is not enough: the callers tap its button next, so the opening
            // animation has to be over as well. Null after the loop means that the limit ran out.
            if (form != nullptr && !form->IsOpenAnimationRunning()) {
                return form;
            }
        }
        return nullptr;
    }

    static void TapRewardButton(const EvaluationForm* form) {
        const auto* rect =
            form->RewardButton()->GetGameObject().GetComponent<engine::RectTransform>();
        const engine::Rect screen = rect->ScreenRect();
        // The middle is the rectangle's position plus half its size: a 200 x 100 button at (440,
        // 300) is touched at (540, 350).
        const engine::Vector2 centre = screen.Position() + screen.Size() * 0.5f;
        // Goes through the input system instead of calling the button's handler. Down and up share
        // one pointer id, which makes them a single tap, and Process handles them without a game
        // frame.
        engine::EventSystem::Instance().PointerDown(3, centre);
        engine::EventSystem::Instance().PointerUp(3, centre);
        engine::EventSystem::Instance().Process();
    }

    template <typename Node>
    bool RunUntilNode(int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            // A frame runs before the first check, so at least one passes even if the wanted node
            // is already running.
            RunFrame();
            const ProcedureNodeBase* node = GameProcedure::RunningNode();
            if (node != nullptr && typeid(*node) == typeid(Node)) {
                return true;
            }
        }
        return false;
    }

    void OnEvaluated(void*, framework::GameEventArgs& e) {
        const auto& paid = static_cast<OnLevelEvaluationCompleteEventArgs&>(e);
        // Level, reward and coin total go in the same order as in the report's record, so events
        // and reports can be compared with the same expected value.
        evaluated.push_back({paid.Level(), paid.RewardCoin(), paid.CoinCount()});
    }

    // Filled by StartLevel and owned by the game. An evaluation takes the collector off the car,
    // so its pointer must not be used after that.
    PlayerCarEntity* car = nullptr;
    CarPlayerInfoCollector* collector = nullptr;
    LevelTimerSystem* timer = nullptr;
    std::vector<std::string> errors;
    std::vector<ReportEventSystem::EvaluationComplete> evaluated;
};

TEST_F(LevelEvaluationFlowTest, ARaceIsReportedPaidThroughTheScreenAndLeftForTheUnload) {
    StartLevel(false);
    GameDataSystem* data = GameDataSystem::Get();
    ReportEventSystem* report = ReportEventSystem::Get();
    // Starts from 17 coins, so the final total of 17 + 102 = 119 cannot be mistaken for the
    // reward.
    data->IncreaseCoin(17);
    const float passTime = timer->RealRacingSeconds();
    ASSERT_GT(passTime, 1.9f);
    // Over the finish line: the car brakes, and the evaluation waits until it stands.
    car->AddComponent(new PlayerCarReachFinishLineHandler());
    RunFrame();
    ASSERT_TRUE(car->ContainComponent(PlayerCarReachFinishLineHandler::UniqueId()));
    auto* node = Enter<NormalLevelEvaluationNode>();
    ASSERT_NE(node, nullptr);
    int braking = 0;
    // While the handler is on the car it is still braking, and nothing may be reported. The limit
    // of 900 frames keeps a car that does not stop from hanging the test.
    while (car->ContainComponent(PlayerCarReachFinishLineHandler::UniqueId()) && braking < 900) {
        EXPECT_THAT(report->LevelCompletes(), IsEmpty());
        RunFrame();
        ++braking;
    }
    EXPECT_GT(braking, 10) << "a moving car takes a while to stop";
    ASSERT_FALSE(car->ContainComponent(PlayerCarReachFinishLineHandler::UniqueId()));
    // The node gets one frame after the car has stopped to notice it and go on.
    RunFrame();
    // Level 1 of the shipped table pays 100 base coins; a fresh save has Bonus level 1.
    const int reward = 102;
    ASSERT_EQ(report->LevelCompletes().size(), 1u);
    const ReportEventSystem::LevelComplete& complete = report->LevelCompletes().front();
    EXPECT_EQ(complete.level, 1);
    // The report carries whole seconds, while the best time and the screen's parameter keep the
    // fraction.
    EXPECT_EQ(complete.raceSeconds, LevelEvaluationBaseNode::RoundHalfToEven(passTime));
    EXPECT_EQ(complete.bonusLevel, data->BonusLevel());
    // The statistics leave the car once they have been reported.
    EXPECT_FALSE(car->ContainComponent(CarPlayerInfoCollector::UniqueId()));
    EXPECT_FLOAT_EQ(data->BestGamePassTime(), passTime);
    // The screen is told the reward of 100 x 1.02 = 102 before anything is paid; the coins are
    // checked after the tap.
    EXPECT_EQ(node->OpenParameterForTests().gainCoinCount, reward);
    EXPECT_FLOAT_EQ(node->OpenParameterForTests().levelPassTime, passTime);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f) << "a race's world keeps running";

    EvaluationForm* form = RunUntilRewardShows();
    ASSERT_NE(form, nullptr);
    // The opened screen with its animation done does not complete the evaluation; the tap on the
    // button does.
    EXPECT_FALSE(node->EvaluationFormComplete());
    EXPECT_THAT(report->EvaluationCompletes(), IsEmpty());
    TapRewardButton(form);
    ASSERT_TRUE(RunUntilNode<UnloadNormalLevelNode>(180));
    EXPECT_EQ(data->Coin(), 17 + reward);
    EXPECT_THAT(report->EvaluationCompletes(),
                ElementsAre(ReportEventSystem::EvaluationComplete{1, reward, 17 + reward}))
        << "the report after the screen carries the coin total with the reward";
    // The completion event is looked for one frame after the report.
    RunFrame();
    EXPECT_THAT(evaluated,
                ElementsAre(ReportEventSystem::EvaluationComplete{1, reward, 17 + reward}));
    EXPECT_THAT(errors, IsEmpty());
}

TEST_F(LevelEvaluationFlowTest, TheOperationLevelsReportTheGestureOncePerMatchingEntry) {
    struct Case {
        std::vector<int> operationLevel;
        bool timeCount;
        std::size_t reports;
    };
    // The current level is 3, and matching entries count one by one: {3, 1, 3} gives two reports.
    // With IsTimeCount off a match gives none, and an empty list has nothing to match.
    const Case cases[] = {{{1, 3}, true, 1},
                          {{1, 3}, false, 0},
                          {{1, 2}, true, 0},
                          {{}, true, 0},
                          {{3, 1, 3}, true, 2}};
    StartLevel(false, 10);
    // Two steps take the fresh save from level 1 to level 3.
    GameDataSystem::Get()->IncreaseLevel();
    GameDataSystem::Get()->IncreaseLevel();
    ASSERT_EQ(GameDataSystem::Get()->CurrentLevel(), 3);
    ReportEventSystem* report = ReportEventSystem::Get();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.operationLevel) + (c.timeCount ? " counting" : ""));
        const GameSetting setting = testing::ReadTestRecord<GameSetting>(
            {{"operationLevel", c.operationLevel}, {"maxLevelCount", 3}});
        SettingUtility::SetGameSetting(&setting);
        // The round before took the collector off the car, so later rounds need a new one; the
        // first still has the one from StartLevel.
        if (!car->ContainComponent(CarPlayerInfoCollector::UniqueId())) {
            car->AddComponent(new CarPlayerInfoCollector());
            RunFrame();
        }
        auto* fresh = car->GetComponent<CarPlayerInfoCollector>(CarPlayerInfoCollector::UniqueId());
        ASSERT_NE(fresh, nullptr);
        fresh->IsTimeCount = c.timeCount;
        // The reports add up over the rounds, so a round is judged by the difference.
        const std::size_t before = report->LevelOperations().size();
        ASSERT_NE(Enter<NormalLevelEvaluationNode>(), nullptr);
        // Checked without running a frame: this car carries no finish-line handler, so the node
        // has nothing to wait for and reports on entry.
        EXPECT_EQ(report->LevelOperations().size() - before, c.reports);
        EXPECT_EQ(report->LevelCompletes().back().level, 3);
        // The setting is handed over by pointer and lives for this round only, so it is withdrawn
        // before the object goes out of scope.
        SettingUtility::SetGameSetting(nullptr);
        RunFrame();
        // The round has opened the evaluation screen; closing it lets the next round begin without
        // one.
        UIUtility::CloseForm(UIFormType::EvaluationForm());
        RunFrame();
    }
    EXPECT_THAT(errors, IsEmpty());
}

TEST_F(LevelEvaluationFlowTest, APlayerCarWithoutItsStatisticsKeepsTheGameOnTheEvaluation) {
    StartLevel(false, 10);
    // Taken away before the node is entered, so the evaluation fails when it looks for the
    // statistics.
    car->RemoveComponent(CarPlayerInfoCollector::UniqueId());
    RunFrame();
    auto* node = Enter<NormalLevelEvaluationNode>();
    for (int i = 0; i < 120; ++i) {
        RunFrame();
    }
    // After 120 frames the same node still runs: the failure neither opens the screen nor moves
    // the game on to the unload.
    EXPECT_EQ(GameProcedure::RunningNode(), node);
    EXPECT_FALSE(UIUtility::IsFormOpenedOrOpening(UIFormType::EvaluationForm()));
    // The failure arrives once, through the handler set in SetUp, and its text names the missing
    // component.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("CarPlayerInfoCollector"), std::string::npos) << errors[0];
}

TEST_F(LevelEvaluationFlowTest, AChaseWaitsForTheLastCrashThenStandsTheWorldWhileTheScreenPlays) {
    StartLevel(true);
    const std::vector<CarBaseEntity*> enemies = GameUtility::GetCurrentEnemyOrRacingNpcCars();
    ASSERT_FALSE(enemies.empty());
    auto* last = dynamic_cast<EnemyCarEntity*>(enemies.back());
    ASSERT_NE(last, nullptr);
    ReportEventSystem* report = ReportEventSystem::Get();
    // StartLevel(true) gave the camera this component. Its completion flag is what the evaluation
    // is expected to wait for.
    const auto* crash =
        LevelCameraSystem::Get()->CurrentCamera()->GetComponent<CameraEnemyCarCrashedUpdater>(
            CameraEnemyCarCrashedUpdater::UniqueId());
    ASSERT_NE(crash, nullptr);

    auto* node = Enter<ChaseLevelEvaluationNode>();
    ASSERT_NE(node, nullptr);
    // Ninety frames without a crash event: the node must wait, with the markers open and
    // EvaluatedLevel() still 0.
    for (int i = 0; i < 90; ++i) {
        RunFrame();
    }
    EXPECT_FALSE(UIUtility::IsFormOpenedOrOpening(UIFormType::EvaluationForm()));
    EXPECT_THAT(report->LevelCompletes(), IsEmpty()) << "nothing before the last crash is shown";
    EXPECT_TRUE(UIUtility::IsFormOpened(UIFormType::CarIndicatorForm()));
    EXPECT_EQ(node->EvaluatedLevel(), 0);

    // What the chase fires for its last crash; the crash camera plays it on real time.
    Framework::EventComponent()->Fire(nullptr,
                                      OnEnemyCarCrashedDetailEventArgs::Create(last, true));
    // The event alone must not start the evaluation. As long as the crash is being played there
    // may be neither a report nor the screen.
    int frames = 0;
    while (!crash->IsCrashLastEnemyCarComplete() && frames < 900) {
        EXPECT_THAT(report->LevelCompletes(), IsEmpty());
        EXPECT_FALSE(UIUtility::IsFormOpenedOrOpening(UIFormType::EvaluationForm()));
        RunFrame();
        ++frames;
    }
    ASSERT_TRUE(crash->IsCrashLastEnemyCarComplete());
    // One frame after the crash has played out, the node has stopped time, sent its report, closed
    // the markers and asked for the screen.
    RunFrame();
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    EXPECT_EQ(report->LevelCompletes().size(), 1u);
    EXPECT_FALSE(UIUtility::IsFormOpenedOrOpening(UIFormType::CarIndicatorForm()));
    EXPECT_TRUE(UIUtility::IsFormOpenedOrOpening(UIFormType::EvaluationForm()));

    // The screen runs its whole animation and pays with the world standing.
    const engine::Vector3 standing = car->CachedTransform()->Position();
    EvaluationForm* form = RunUntilRewardShows();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    // Exact equality is intended, since a world with a time scale of 0 must not move the car at
    // all.
    EXPECT_EQ(car->CachedTransform()->Position(), standing);
    TapRewardButton(form);
    ASSERT_TRUE(RunUntilNode<UnloadChaseLevelNode>(180));
    EXPECT_EQ(report->EvaluationCompletes().size(), 1u);
    // The unload removes the crash camera, which gives the time back.
    for (int i = 0; i < 120 && LevelCameraSystem::Get() != nullptr; ++i) {
        RunFrame();
    }
    EXPECT_EQ(LevelCameraSystem::Get(), nullptr);
    // The scale comes back with the unload and not with the tap, so it is checked after the camera
    // system has gone.
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_THAT(errors, IsEmpty());
}

}  // namespace
}  // namespace game
