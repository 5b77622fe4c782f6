/*
 * Drives the node that runs before a level starts, with real frames and taps, and checks which
 * screens it opens and when it hands over to LevelWaitingStartNode. Below the upgrade level it
 * opens the control screen and leaves at once. From that level on it shows the home screen, puts
 * the guide first where it is due, and then waits for a touch on the road. The tests pick a level,
 * enter the node and poll with RunUntil, because screens take several frames to open and close.
 */
#include "game/level/BeforeStartUpgradePropertiesNode.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/Log.h"
#include "game/level/LevelWaitingStartNode.h"
#include "game/procedure/GameProcedure.h"
#include "game/ui/forms/ControlForm.h"
#include "game/ui/forms/NoviceGuideForm.h"
#include "tests/game/ui/forms/HomeScreenTestSupport.h"

namespace game::testing {
namespace {

// The node with the shipped screens, upgrades from level 3 on as the game's settings default.
class BeforeStartUpgradePropertiesNodeTest : public HomeScreenFixture {
protected:
    void SetUp() override {
        HomeScreenFixture::SetUp();
        // With a threshold of 3, levels 1 and 2 fall below it and 3 is the upgrade level. A test
        // that needs other values replaces these before it calls Enter.
        UseGameSetting({{"maxLevelCount", 20},
                        {"barriadesNormalLevel", 3},
                        {"raceLevel", 2},
                        {"levelToShowUpgrade", 3}});
    }

    const BeforeStartUpgradePropertiesNode* Node() const {
        // Gives null once a different node runs, so a wait that may span the handover has to check
        // for null before it asks the node anything.
        return dynamic_cast<const BeforeStartUpgradePropertiesNode*>(GameProcedure::RunningNode());
    }
    bool Left() const {
        const ProcedureNodeBase* node = GameProcedure::RunningNode();
        // Compares the exact type, so a class derived from LevelWaitingStartNode would not count.
        // The null check must come first, since typeid on a dereferenced null pointer throws.
        return node != nullptr && typeid(*node) == typeid(LevelWaitingStartNode);
    }

    void Enter() {
        // The level after this one starts without a level loaded; its complaint is not ours.
        log.reset();
        // The reset above ends the old capture first. Assignment alone would build the new capture
        // while the old one still ran, which matters where a test enters the node twice.
        log = std::make_unique<engine::ScopedLogCapture>();
        procedure->EnterNodeForTests(std::make_unique<BeforeStartUpgradePropertiesNode>());
    }
    // Runs frames until the condition holds; false when it never did within the frames.
    template <typename Condition>
    bool RunUntil(Condition condition, int maxFrames = 240) {
        // The condition is tested before a frame is run and once more after the last, so a limit
        // of 10 means at most 10 frames and 11 tests. A condition that already holds costs no
        // frame.
        for (int i = 0; i < maxFrames; ++i) {
            if (condition()) {
                return true;
            }
            RunFrame();
        }
        return condition();
    }
    HomeForm* Home() const { return UIUtility::GetForm<HomeForm>(UIFormType::HomeForm()); }
    NoviceGuideForm* Guide() const {
        return UIUtility::GetForm<NoviceGuideForm>(UIFormType::NoviceGuideForm());
    }
    // Enters the node and waits for the home screen to be ready for the player's touch.
    void EnterAndWaitForTheTouch() {
        Enter();
        // The ASSERT macros return without a value, so this helper has to stay void.
        ASSERT_TRUE(RunUntil([this] { return Node() != nullptr && Node()->WaitingForTouch(); }));
        ASSERT_NE(Home(), nullptr);
        ASSERT_TRUE(Home()->OpenAnimComplete());
    }

    std::unique_ptr<engine::ScopedLogCapture> log;
};

TEST_F(BeforeStartUpgradePropertiesNodeTest, BeforeTheUpgradeLevelOnlyTheControlScreenOpens) {
    for (const int level : {1, 2}) {
        SCOPED_TRACE(level);
        GoToLevel(level);
        Enter();
        // The short limit of 10 frames is part of the check: no screen animation or touch may hold
        // the node up here.
        ASSERT_TRUE(RunUntil([this] { return Left(); }, 10));
        EXPECT_TRUE(UIUtility::IsFormOpened(UIFormType::ControlForm()));
        EXPECT_FALSE(UIUtility::IsFormOpenedOrOpening(UIFormType::HomeForm()));
        EXPECT_FALSE(UIUtility::IsFormOpenedOrOpening(UIFormType::NoviceGuideForm()));
        // Closed so that the next round has to open the control screen again for its own check to
        // pass.
        UIUtility::CloseForm(UIFormType::ControlForm());
    }
}

TEST_F(BeforeStartUpgradePropertiesNodeTest, OnTheUpgradeLevelTheGuideComesFirstThenTheTouch) {
    GoToLevel(3);
    SetCoins(300);
    Enter();
    // Home() turns non-null before the slide-in is over, which gives a moment to see that the
    // guide is not there yet.
    ASSERT_TRUE(RunUntil([this] { return Home() != nullptr; }));
    EXPECT_EQ(Guide(), nullptr) << "the guide waits for the slide-in";
    ASSERT_TRUE(RunUntil([this] { return Guide() != nullptr; }));
    EXPECT_TRUE(Home()->OpenAnimComplete());
    // Until the guide's card is tapped the road takes no touch and nothing starts.
    RunFrames(120);
    Tap(RoadPoint());
    RunFrames(5);
    EXPECT_FALSE(UIUtility::IsFormOpenedOrOpening(UIFormType::ControlForm()));
    EXPECT_FALSE(Node()->WaitingForTouch());
    // A count of 0 shows that the tap on the road point was held back before it reached the road.
    EXPECT_EQ(touchDowns, 0);

    // One tap does two things: it records the guide as done and buys the Boost upgrade, paid from
    // the 300 coins set above.
    Tap(CentreOf(Guide()->GuideBoostUpgradeButton()));
    EXPECT_TRUE(data->ClickedForceGuideUpgrade());
    EXPECT_EQ(data->BoostLevel(), 2);
    ASSERT_TRUE(RunUntil([this] { return Node() != nullptr && Node()->WaitingForTouch(); }, 10));
    // The control screen is already open while the node still waits, so the touch that starts the
    // level finds it in place.
    EXPECT_TRUE(UIUtility::IsFormOpened(UIFormType::ControlForm()));
    EXPECT_FALSE(Left());

    Tap(RoadPoint());
    EXPECT_FALSE(Home()->OpenAnimComplete()) << "the home screen slides out";
    EXPECT_FALSE(Left()) << "the node waits for it to close";
    ASSERT_TRUE(RunUntil([this] { return Left(); }, 60));
    EXPECT_FALSE(UIUtility::IsFormOpenedOrOpening(UIFormType::HomeForm()));
}

TEST_F(BeforeStartUpgradePropertiesNodeTest, AGuideOnceDoneIsNotShownAgainOnTheUpgradeLevel) {
    GoToLevel(3);
    // Sets the saved flag by hand, so the guide stays away on the very level that would otherwise
    // show it.
    data->SetClickedForceGuideUpgrade(true);
    EnterAndWaitForTheTouch();
    EXPECT_FALSE(UIUtility::IsFormOpenedOrOpening(UIFormType::NoviceGuideForm()));
}

TEST_F(BeforeStartUpgradePropertiesNodeTest, LaterLevelsShowTheHomeScreenWithoutTheGuide) {
    GoToLevel(10);
    SetCoins(100);
    EnterAndWaitForTheTouch();
    EXPECT_FALSE(UIUtility::IsFormOpenedOrOpening(UIFormType::NoviceGuideForm()));
    // The flag is still false, so it was the level and not a finished guide that kept the guide
    // away.
    EXPECT_FALSE(data->ClickedForceGuideUpgrade());

    // A card takes its touch: it buys, and the level does not start.
    Tap(CentreOf(Card(Home(), PlayerPropertyType::Damage)));
    RunFrames(5);
    EXPECT_EQ(data->DamageLevel(), 2);
    // One purchase moves both the saved Damage level and the count for the current level.
    EXPECT_EQ(data->DamageUpgradeCountInCurrentLevel(), 1);
    EXPECT_TRUE(Node()->WaitingForTouch());
    EXPECT_FALSE(Left());

    Tap(RoadPoint());
    ASSERT_TRUE(RunUntil([this] { return Left(); }, 60));
    EXPECT_EQ(touchDowns, 1) << "the card's tap never reached the road";
}

TEST_F(BeforeStartUpgradePropertiesNodeTest, ATouchBeforeTheSlideInHasFinishedDoesNothing) {
    GoToLevel(10);
    SetCoins(100);
    Enter();
    ASSERT_TRUE(RunUntil([this] { return Home() != nullptr; }));
    // Twenty frames leave the home screen open but still sliding. The assertion after them guards
    // the timing: with a finished slide-in the taps below would test nothing.
    RunFrames(20);
    ASSERT_FALSE(Home()->OpenAnimComplete());
    Tap(CentreOf(Card(Home(), PlayerPropertyType::Boost)));
    Tap(RoadPoint());
    // The full 100 coins show that the card did not take the early tap.
    EXPECT_EQ(data->Coin(), 100);
    EXPECT_FALSE(Node()->WaitingForTouch());
    // The early road tap is not kept for later: once the slide-in is over the node waits for a
    // fresh touch instead of leaving.
    ASSERT_TRUE(RunUntil([this] { return Node()->WaitingForTouch(); }));
    EXPECT_FALSE(Left());
}

TEST_F(BeforeStartUpgradePropertiesNodeTest, TheLevelsUpgradeCountsStartAtZero) {
    GoToLevel(10);
    // Raises both counts before the node is entered, so the zeros below show that entering resets
    // them.
    data->UpgradePlayerProperty(PlayerPropertyType::Boost);
    data->UpgradePlayerProperty(PlayerPropertyType::Damage);
    SetCoins(1000);
    EnterAndWaitForTheTouch();
    EXPECT_EQ(data->BoostUpgradeCountInCurrentLevel(), 0);
    EXPECT_EQ(data->DamageUpgradeCountInCurrentLevel(), 0);
    Tap(CentreOf(Card(Home(), PlayerPropertyType::Boost)));
    Tap(CentreOf(Card(Home(), PlayerPropertyType::Boost)));
    Tap(CentreOf(Card(Home(), PlayerPropertyType::Bonus)));
    // Two Boost taps count as 2, the Damage count stays at 0, and the Bonus tap shows in its own
    // level.
    EXPECT_EQ(data->BoostUpgradeCountInCurrentLevel(), 2);
    EXPECT_EQ(data->DamageUpgradeCountInCurrentLevel(), 0);
    EXPECT_EQ(data->BonusLevel(), 2);
}

TEST_F(BeforeStartUpgradePropertiesNodeTest, TheThresholdComesFromTheGameSettings) {
    // Replaces the fixture's threshold of 3 by 5. Level 4 would show the home screen under the old
    // value and now leaves without it.
    UseGameSetting({{"maxLevelCount", 20},
                    {"barriadesNormalLevel", 3},
                    {"raceLevel", 2},
                    {"levelToShowUpgrade", 5}});
    GoToLevel(4);
    Enter();
    ASSERT_TRUE(RunUntil([this] { return Left(); }, 10));
    EXPECT_FALSE(UIUtility::IsFormOpenedOrOpening(UIFormType::HomeForm()));
    UIUtility::CloseForm(UIFormType::ControlForm());

    GoToLevel(5);
    Enter();
    // The guide follows the threshold: it now appears on level 5, the first level that shows
    // upgrades.
    ASSERT_TRUE(RunUntil([this] { return Guide() != nullptr; }));
}

}  // namespace
}  // namespace game::testing
