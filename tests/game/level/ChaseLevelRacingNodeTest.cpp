/*
 * Puts ChaseLevelRacingNode into a fully loaded first level and steers it by events: once through
 * three enemy crashes, once through the time-stop tip. Both tests run the game up to the tutorial
 * first, so that the cars, screens and event hub are the real ones, and then enter the node by
 * hand. After firing an event they run frames before they look at the result. The crash test also
 * listens to the detail events that the node sends on, to pin down when the last one arrives.
 */
#include "game/level/ChaseLevelRacingNode.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/Time.h"
#include "framework/event/EventComponent.h"
#include "game/car/enemy/EnemyCarEntity.h"
#include "game/events/OnEnemyCarCrashedEventArgs.h"
#include "game/events/OnEnemyCarTimeStopTipEventArgs.h"
#include "game/kernel/Framework.h"
#include "game/level/ChaseLevelEvaluationNode.h"
#include "game/level/LevelTimerSystem.h"
#include "game/procedure/GameProcedure.h"
#include "game/ui/UIConfig.h"
#include "game/ui/UIUtility.h"
#include "tests/game/ShippedGameFixture.h"

namespace game {
namespace {

// Notes each crash detail as the crash camera would hear it, with the node running then.
struct DetailLog {
    struct Entry {
        EnemyCarEntity* car;
        bool isLast;
        // Holds the type name and not the node, because the node may have been replaced by the
        // time the test compares.
        std::string runningNode;
    };
    std::vector<Entry> entries;

    void On(void* sender, framework::GameEventArgs& e) {
        // The cast is unchecked and relies on this handler being subscribed under that event's
        // identifier alone.
        auto& detail = static_cast<OnEnemyCarCrashedDetailEventArgs&>(e);
        const ProcedureNodeBase* node = GameProcedure::RunningNode();
        // An empty name stands for no running node, which also keeps typeid away from a null
        // pointer.
        entries.push_back({detail.EnemyCarEntity(), detail.IsLastEnemyCar(),
                           node != nullptr ? typeid(*node).name() : ""});
    }
};

class ChaseLevelRacingNodeTest : public testing::ShippedGameFixture {};

TEST_F(ChaseLevelRacingNodeTest,
       TheLastOfThreeCrashesStopsTheClockClosesTheMarkersAndLeavesBeforeItsDetail) {
    ASSERT_TRUE(RunUntilTutorial(1200));
    GameProcedure::Current()->EnterNodeForTests(std::make_unique<ChaseLevelRacingNode>());
    auto* node = dynamic_cast<ChaseLevelRacingNode*>(GameProcedure::RunningNode());
    ASSERT_NE(node, nullptr);
    ASSERT_EQ(node->EnemyCars().size(), 3u) << "level 1's enemy container holds three";
    LevelTimerSystem* timer = SystemBase::New<LevelTimerSystem>();
    // The clock has to run before the crashes, or finding it stopped at the end would prove
    // nothing.
    timer->StartWatch();
    DetailLog details;
    framework::EventComponent* hub = Framework::EventComponent();
    hub->Subscribe(OnEnemyCarCrashedDetailEventArgs::UniqueId(),
                   framework::EventComponent::Handler::Create<&DetailLog::On>(&details));

    const std::string racing = typeid(ChaseLevelRacingNode).name();
    // A copy, because the node is left after the third crash while this list is still read further
    // down.
    const std::vector<EnemyCarEntity*> enemies = node->EnemyCars();
    for (int i = 0; i < 2; ++i) {
        hub->Fire(nullptr, OnEnemyCarCrashedEventArgs::Create(enemies[i]));
        RunFrame();
        // After the first and the second crash the same node object still runs, with 1 and then 2
        // cars counted and the clock going.
        ASSERT_EQ(GameProcedure::RunningNode(), node);
        EXPECT_EQ(node->CrashedEnemyCars().size(), static_cast<std::size_t>(i + 1));
        EXPECT_TRUE(timer->TimerRunning());
    }
    // Makes sure the markers are open, so that their absence after the last crash means they were
    // closed.
    ASSERT_TRUE(UIUtility::IsFormOpened(UIFormType::CarIndicatorForm()));
    hub->Fire(nullptr, OnEnemyCarCrashedEventArgs::Create(enemies[2]));
    RunFrame();
    EXPECT_FALSE(timer->TimerRunning());
    EXPECT_FALSE(UIUtility::IsFormOpenedOrOpening(UIFormType::CarIndicatorForm()));
    ASSERT_NE(GameProcedure::RunningNode(), nullptr);
    EXPECT_EQ(typeid(*GameProcedure::RunningNode()), typeid(ChaseLevelEvaluationNode));
    // The last detail is looked for one frame later than the change of node, since it is expected
    // to arrive with the evaluation already running.
    RunFrame();
    ASSERT_EQ(details.entries.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(details.entries[i].car, enemies[i]);
        // The third crash alone, at index 2, is marked as the last.
        EXPECT_EQ(details.entries[i].isLast, i == 2);
    }
    EXPECT_EQ(details.entries[0].runningNode, racing);
    EXPECT_EQ(details.entries[1].runningNode, racing);
    EXPECT_EQ(details.entries[2].runningNode, typeid(ChaseLevelEvaluationNode).name())
        << "the camera hears of the last crash once the evaluation runs";
    // The log is a local object, so the hub must not keep a handler to it beyond this test. A
    // handler built from the same method and object names the subscription to end.
    hub->Unsubscribe(OnEnemyCarCrashedDetailEventArgs::UniqueId(),
                     framework::EventComponent::Handler::Create<&DetailLog::On>(&details));
}

TEST_F(ChaseLevelRacingNodeTest, TheTimeStopTipStandsTheGameUntilThePlayerClosesIt) {
    ASSERT_TRUE(RunUntilTutorial(1200));
    GameProcedure::Current()->EnterNodeForTests(std::make_unique<ChaseLevelRacingNode>());
    // The race is on: the tutorial's tip has been read and closed.
    for (int i = 0; i < 120 && !UIUtility::IsFormOpened(UIFormType::TipsPopupForm()); ++i) {
        RunFrame();
    }
    UIUtility::CloseForm(UIFormType::TipsPopupForm());
    for (int i = 0; i < 60 && UIUtility::IsFormOpenedOrOpening(UIFormType::TipsPopupForm()); ++i) {
        RunFrame();
    }
    // The old tip must be gone, or the wait for the new one would be met by it at once.
    ASSERT_FALSE(UIUtility::IsFormOpenedOrOpening(UIFormType::TipsPopupForm()));
    // What an enemy's distance record does when the player comes close on the time-stop level.
    engine::Time::SetTimeScale(0.0f);
    // The scale is already 0 when the tip is asked for, so the wait below also shows that it can
    // open while the game stands.
    Framework::EventComponent()->Fire(nullptr, OnEnemyCarTimeStopTipEventArgs::Create());
    for (int i = 0; i < 60 && !UIUtility::IsFormOpened(UIFormType::TipsPopupForm()); ++i) {
        RunFrame();
    }
    ASSERT_TRUE(UIUtility::IsFormOpened(UIFormType::TipsPopupForm()));
    // Thirty more frames with the tip open show that time does not come back by itself.
    for (int i = 0; i < 30; ++i) {
        RunFrame();
    }
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f) << "still standing while the tip shows";
    UIUtility::CloseForm(UIFormType::TipsPopupForm());
    // Stops at the first frame with any scale other than 0. The checks after it then require that
    // the tip is gone by that moment and that the scale is back at exactly 1.
    for (int i = 0; i < 60 && engine::Time::TimeScale() == 0.0f; ++i) {
        RunFrame();
    }
    EXPECT_FALSE(UIUtility::IsFormOpenedOrOpening(UIFormType::TipsPopupForm()));
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
}

}  // namespace
}  // namespace game
