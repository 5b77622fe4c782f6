/*
 * Tests the home screen's three upgrade cards, its slide-in and slide-out, and how touches are
 * shared with the road behind it. The fixture opens the control screen first and supplies a
 * five-row price table; the tests set property levels and coins, open the home screen, then tap a
 * card or call its click handler. They check the result in the save data, the reported upgrades
 * and the card texts. The grey state is updated by the coin event, which arrives a frame later, so
 * some checks run a frame first.
 */
#include "game/ui/forms/HomeForm.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/kernel/GameLogicException.h"
#include "game/ui/forms/ControlForm.h"
#include "game/ui/widgets/MoveInAndOutPanel.h"
#include "tests/game/ui/forms/HomeScreenTestSupport.h"

namespace game {

// Lets googletest print an upgrade's fields when a matcher fails, instead of its raw bytes. It is
// found by argument-dependent lookup, which is why it stands in namespace game and not among the
// tests.
void PrintTo(const ReportEventSystem::Upgrade& upgrade, std::ostream* os) {
    *os << "(" << upgrade.level << ", " << ReportEventSystem::PropertyTypeName(upgrade.upgradeType)
        << ", " << upgrade.upgradeLevel << ", " << upgrade.lastCoin << ")";
}

namespace testing {
namespace {

using ::testing::ElementsAre;
using Upgrade = ReportEventSystem::Upgrade;

class HomeFormTest : public HomeScreenFixture {
protected:
    void SetUp() override {
        HomeScreenFixture::SetUp();
        // The control screen receives the touches that the home screen lets through; the
        // touch-down counts depend on it being open.
        ASSERT_NE(Open<ControlForm>(UIFormType::ControlForm()), nullptr);
    }
};

TEST_F(HomeFormTest, TheCardsCanOnlyBePressedOnceThePanelsAreIn) {
    // Far more than the first price of 30, so the early tap below can fail only because the cards
    // are still disabled.
    SetCoins(500);
    HomeForm* home = Open<HomeForm>(UIFormType::HomeForm());
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->Form()->GetUIGroup()->Name(), "3");
    ASSERT_EQ(home->UpgradeButtons().size(), 3u);
    ASSERT_EQ(home->MovementPanels().size(), 2u);
    EXPECT_FALSE(home->OpenAnimComplete());
    for (const PlayerPropertyUpgradeButton* card : home->UpgradeButtons()) {
        EXPECT_TRUE(card->GetGameObject().ActiveSelf());
        EXPECT_FALSE(card->Button()->Enabled());
    }
    // A tap on a card that is nearly in place, while the panels still slide, buys nothing.
    RunFrames(24);
    ASSERT_FALSE(home->OpenAnimComplete());
    Tap(CentreOf(Card(home, PlayerPropertyType::Boost)));
    EXPECT_EQ(data->Coin(), 500);
    EXPECT_EQ(data->BoostLevel(), 1);

    // The limit of 120 frames turns an animation that does not finish into a failed assertion
    // instead of an endless loop.
    for (int i = 0; i < 120 && !home->OpenAnimComplete(); ++i) {
        RunFrame();
    }
    ASSERT_TRUE(home->OpenAnimComplete());
    for (const PlayerPropertyUpgradeButton* card : home->UpgradeButtons()) {
        EXPECT_TRUE(card->Button()->Enabled());
    }
    Tap(CentreOf(Card(home, PlayerPropertyType::Boost)));
    EXPECT_EQ(data->BoostLevel(), 2);
}

TEST_F(HomeFormTest, TheTapToStartLineFadesInWithTheScreen) {
    HomeForm* home = Open<HomeForm>(UIFormType::HomeForm());
    ASSERT_NE(home->TapToStartText(), nullptr);
    EXPECT_LT(home->TapToStartText()->Color().a, 0.2f);
    RunFrames(24);
    EXPECT_FLOAT_EQ(home->TapToStartText()->Color().a, 1.0f);
    EXPECT_EQ(home->TapToStartText()->GetText(), "TAP THE ROAD TO START");
}

TEST_F(HomeFormTest, ABoughtUpgradeIsPaidReportedAndTheOtherCardsGreyWithTheCoinEvent) {
    // SetProperty also clears the upgrade counts of the current level, so the count of 1 checked
    // later comes from this test's purchase alone. Level 3 costs the third row's price, 80.
    SetProperty(PlayerPropertyType::Boost, 3);
    SetProperty(PlayerPropertyType::Bonus, 2);
    SetCoins(100);
    HomeForm* home = OpenHome();
    PlayerPropertyUpgradeButton* boost = Card(home, PlayerPropertyType::Boost);
    PlayerPropertyUpgradeButton* damage = Card(home, PlayerPropertyType::Damage);
    PlayerPropertyUpgradeButton* bonus = Card(home, PlayerPropertyType::Bonus);
    EXPECT_EQ(boost->LevelTextComponent()->GetText(), "LEVEL 3");
    EXPECT_EQ(boost->PriceText()->GetText(), "80");
    EXPECT_EQ(boost->CurrentPrice(), 80);
    EXPECT_EQ(damage->PriceText()->GetText(), "30");
    EXPECT_EQ(bonus->PriceText()->GetText(), "60");
    EXPECT_FALSE(Grey(boost));
    EXPECT_FALSE(Grey(damage));
    EXPECT_FALSE(Grey(bonus));
    EXPECT_TRUE(boost->CoinInfoRootGameObject()->ActiveSelf());

    // Called directly, with no frame run, so that the state before the coin event can be checked.
    // 100 - 80 leaves 20, and the next step from level 4 costs 90.
    boost->OnClickUpgrade();
    EXPECT_EQ(data->Coin(), 20);
    EXPECT_EQ(data->BoostLevel(), 4);
    EXPECT_EQ(data->BoostUpgradeCountInCurrentLevel(), 1);
    EXPECT_THAT(report->Upgrades(),
                ElementsAre(Upgrade{data->Level(), PlayerPropertyType::Boost, 4, 20}));
    // The card shows its next step at once; the grey states wait for the coin event.
    EXPECT_EQ(boost->LevelTextComponent()->GetText(), "LEVEL 4");
    EXPECT_EQ(boost->PriceText()->GetText(), "90");
    EXPECT_FALSE(Grey(damage));
    // Delivers the coin event. The 20 coins left are below all three prices (90, 30 and 60), so
    // each card turns grey, including the two that were not pressed.
    RunFrame();
    EXPECT_THAT(coinEvents, ElementsAre(20));
    EXPECT_TRUE(Grey(boost));
    EXPECT_TRUE(Grey(damage));
    EXPECT_TRUE(Grey(bonus));
}

TEST_F(HomeFormTest, ATapOnAGreyCardChangesAndReportsNothingAndStaysOnTheCard) {
    SetProperty(PlayerPropertyType::Boost, 3);
    // One step from level 3 costs 80, so 20 coins make the card grey.
    SetCoins(20);
    HomeForm* home = OpenHome();
    PlayerPropertyUpgradeButton* boost = Card(home, PlayerPropertyType::Boost);
    ASSERT_TRUE(Grey(boost));
    Tap(CentreOf(boost));
    RunFrame();
    EXPECT_EQ(data->Coin(), 20);
    EXPECT_EQ(data->BoostLevel(), 3);
    EXPECT_TRUE(report->Upgrades().empty());
    EXPECT_TRUE(coinEvents.empty());
    EXPECT_EQ(touchDowns, 0) << "the card takes the touch, so the road never sees it";
    EXPECT_TRUE(Grey(boost));
}

// The coin value in each report is the balance after paying: 1000 - 30 = 970, then 940, then 880,
// as the second bonus step starts from level 2 and costs 60.
TEST_F(HomeFormTest, EachPropertyBuysItsOwnLevelAndReportsItsName) {
    SetCoins(1000);
    HomeForm* home = OpenHome();
    Tap(CentreOf(Card(home, PlayerPropertyType::Damage)));
    Tap(CentreOf(Card(home, PlayerPropertyType::Bonus)));
    Tap(CentreOf(Card(home, PlayerPropertyType::Bonus)));
    EXPECT_EQ(data->DamageLevel(), 2);
    EXPECT_EQ(data->BonusLevel(), 3);
    EXPECT_EQ(data->BoostLevel(), 1);
    EXPECT_EQ(data->DamageUpgradeCountInCurrentLevel(), 1);
    EXPECT_EQ(data->BoostUpgradeCountInCurrentLevel(), 0);
    EXPECT_EQ(data->Coin(), 1000 - 30 - 30 - 60);
    const int level = data->Level();
    EXPECT_THAT(report->Upgrades(), ElementsAre(Upgrade{level, PlayerPropertyType::Damage, 2, 970},
                                                Upgrade{level, PlayerPropertyType::Bonus, 2, 940},
                                                Upgrade{level, PlayerPropertyType::Bonus, 3, 880}));
}

TEST_F(HomeFormTest, ReportsGiveTheContentLevelNotTheGrowingCounter) {
    // Past the last level the counter keeps growing while the content loops.
    UseGameSetting({{"maxLevelCount", 6}, {"barriadesNormalLevel", 3}, {"raceLevel", 2}});
    GoToLevel(8);
    // The test means something only if the two numbers differ; if they were equal, a report with
    // the wrong one would pass.
    ASSERT_NE(data->Level(), data->CurrentLevel());
    SetCoins(100);
    HomeForm* home = OpenHome();
    Card(home, PlayerPropertyType::Boost)->OnClickUpgrade();
    ASSERT_EQ(report->Upgrades().size(), 1u);
    EXPECT_EQ(report->Upgrades()[0].level, data->Level());
}

TEST_F(HomeFormTest, ALevelPastTheTableCostsTheLastRowsPrice) {
    // The table ends at row 5, so levels 9 and 10 both use its price of 150, while the level
    // itself keeps rising. 200 - 150 leaves 50.
    SetProperty(PlayerPropertyType::Bonus, 9);
    SetCoins(200);
    HomeForm* home = OpenHome();
    PlayerPropertyUpgradeButton* bonus = Card(home, PlayerPropertyType::Bonus);
    EXPECT_EQ(bonus->LevelTextComponent()->GetText(), "LEVEL 9");
    EXPECT_EQ(bonus->PriceText()->GetText(), "150");
    bonus->OnClickUpgrade();
    EXPECT_EQ(data->Coin(), 50);
    EXPECT_EQ(bonus->LevelTextComponent()->GetText(), "LEVEL 10");
    EXPECT_EQ(bonus->PriceText()->GetText(), "150");
}

TEST_F(HomeFormTest, ALevelTheTableLacksEvenAfterClampingFailsWithTheTablesMessage) {
    // Rows 1, 2 and 5: level 3 clamps to itself and finds nothing.
    test::TableBytes bytes;
    // The first number is the row count, followed by pairs of id and price. Parsing replaces the
    // fixture's static table, and the next SetUp installs the usual prices again.
    bytes.Int32(3).Int32(1).Int32(30).Int32(2).Int32(60).Int32(5).Int32(150);
    UpgradePriceTable::Parse(bytes.Bytes());
    // 7 lies above the highest id and is clamped to 5, which costs 150.
    EXPECT_EQ(PlayerPropertyUpgradeButton::PriceForLevel(7), 150);
    // Caught by hand because the message is checked as well as the type; FAIL is reached when
    // nothing is thrown.
    try {
        PlayerPropertyUpgradeButton::PriceForLevel(3);
        FAIL() << "level 3 has no price";
    } catch (const GameLogicException& e) {
        EXPECT_STREQ(e.what(), "UpgradePrice表没有id 3,请检查");
    }
}

TEST_F(HomeFormTest, ATapOnTheOpenRoadGoesThroughToTheControlScreen) {
    OpenHome();
    Tap(RoadPoint());
    EXPECT_EQ(touchDowns, 1);
    EXPECT_EQ(data->Coin(), 0);
}

TEST_F(HomeFormTest, TheCloseAnimationSlidesOutThenClosesAndTheScreenStopsListening) {
    SetCoins(100);
    HomeForm* home = OpenHome();
    // Cards are disabled at once, but the form stays open until its panels have slid out.
    home->CloseAnimation();
    EXPECT_FALSE(home->OpenAnimComplete());
    for (const PlayerPropertyUpgradeButton* card : home->UpgradeButtons()) {
        EXPECT_FALSE(card->Button()->Enabled());
    }
    EXPECT_TRUE(UIUtility::IsFormOpened(UIFormType::HomeForm()));
    const float out = home->MovementPanels().back()->MoveOutTime();
    // Checks both sides of the closing moment: two frames before the last panel's move-out time
    // the form is still open, and two frames after it the form is gone. A slide of 0.5 seconds
    // would be checked at frames 28 and 32.
    RunFrames(static_cast<int>(out * 60.0f) - 2);
    EXPECT_TRUE(UIUtility::IsFormOpened(UIFormType::HomeForm()));
    RunFrames(4);
    EXPECT_FALSE(UIUtility::IsFormOpenedOrOpening(UIFormType::HomeForm()));
    EXPECT_LT(home->TapToStartText()->Color().a, 0.01f);

    // Closed, the cards no longer follow the coins.
    PlayerPropertyUpgradeButton* damage = Card(home, PlayerPropertyType::Damage);
    ASSERT_FALSE(Grey(damage));
    // Leaves 0 coins, below the price of 30. A card that still listened would turn grey on the
    // event.
    data->IncreaseCoin(-100);
    RunFrame();
    EXPECT_FALSE(Grey(damage));
}

}  // namespace
}  // namespace testing
}  // namespace game
