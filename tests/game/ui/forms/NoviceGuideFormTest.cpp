/*
 * Checks the guide form that lies over the home screen's boost card: where it sits, how its hand
 * moves, and what its button does to the save data, the upgrade reports and the guide itself. The
 * fixture opens the control form and then the home form, and each test opens the guide over them.
 * Most tests then send taps or run frames, and read the outcome from the data and report objects
 * shared with the base fixture.
 */
#include "game/ui/forms/NoviceGuideForm.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "game/ui/forms/ControlForm.h"
#include "game/ui/widgets/UIRectUtility.h"
#include "tests/game/ui/forms/HomeScreenTestSupport.h"

namespace game::testing {
namespace {

class NoviceGuideFormTest : public HomeScreenFixture {
protected:
    void SetUp() override {
        HomeScreenFixture::SetUp();
        ASSERT_NE(Open<ControlForm>(UIFormType::ControlForm()), nullptr);
        home = OpenHome();
        // A fatal failure during set-up makes GoogleTest skip the test body, so the tests use home
        // without checking it for null.
        ASSERT_NE(home, nullptr);
    }

    NoviceGuideForm* OpenGuide() {
        NoviceGuideForm* guide = Open<NoviceGuideForm>(UIFormType::NoviceGuideForm());
        EXPECT_NE(guide, nullptr);
        return guide;
    }
    // World positions let the hand and its two markers be compared whatever parents they have.
    static engine::Vector3 Pivot(const engine::RectTransform* rect) {
        return UIRectUtility::PivotWorldPosition(*rect);
    }

    HomeForm* home = nullptr;
};

TEST_F(NoviceGuideFormTest, TheGuidesCardLiesOverTheHomeScreensBoostCard) {
    // Set before the guide opens, so the level and price texts checked below belong to level 2,
    // not to the starting level 1.
    SetProperty(PlayerPropertyType::Boost, 2);
    NoviceGuideForm* guide = OpenGuide();
    EXPECT_EQ(guide->Form()->GetUIGroup()->Name(), "5");
    ASSERT_NE(guide->GuideBoostUpgradeButton(), nullptr);
    EXPECT_TRUE(guide->GuideBoostUpgradeButton()->Enabled());
    const engine::Vector2 guideCard = CentreOf(guide->GuideBoostUpgradeButton());
    const engine::Vector2 homeCard = CentreOf(Card(home, PlayerPropertyType::Boost));
    EXPECT_NEAR(guideCard.x, homeCard.x, 0.01f);
    EXPECT_NEAR(guideCard.y, homeCard.y, 0.01f);
    EXPECT_EQ(guide->LevelText()->GetText(), "LEVEL 2");
    EXPECT_EQ(guide->PriceText()->GetText(), "60");
}

TEST_F(NoviceGuideFormTest, TheHandMovesDownAndBackForEver) {
    NoviceGuideForm* guide = OpenGuide();
    const engine::Vector3 up = Pivot(guide->GuideIconUpTransform());
    const engine::Vector3 down = Pivot(guide->GuideIconBottomTransform());
    // The checks below allow a fifth of this distance, so the markers must lie clearly apart; at
    // distance zero no position could pass the strict less-than.
    ASSERT_GT(glm::distance(up, down), 10.0f);
    // Open handed over a frame or two into the first half second.
    EXPECT_LT(glm::distance(Pivot(guide->GuideIconRootTransform()), up),
              0.2f * glm::distance(up, down));
    for (int pass = 0; pass < 4; ++pass) {
        SCOPED_TRACE(pass);
        // Thirty frames are one pass: passes 0 and 2 end at the lower marker, passes 1 and 3 at
        // the upper one. The slack takes up the frames already spent while opening.
        RunFrames(30);
        const engine::Vector3 expected = pass % 2 == 0 ? down : up;
        EXPECT_LT(glm::distance(Pivot(guide->GuideIconRootTransform()), expected),
                  0.2f * glm::distance(up, down));
    }
}

TEST_F(NoviceGuideFormTest, ItsTapBuysBoostThroughTheHomeCardMarksTheGuideAndCloses) {
    SetCoins(100);
    NoviceGuideForm* guide = OpenGuide();
    ASSERT_FALSE(data->ClickedForceGuideUpgrade());
    Tap(CentreOf(guide->GuideBoostUpgradeButton()));
    EXPECT_TRUE(data->ClickedForceGuideUpgrade());
    EXPECT_EQ(data->BoostLevel(), 2);
    // The step from level 1 to level 2 costs 30, so 100 coins become 70.
    EXPECT_EQ(data->Coin(), 70);
    ASSERT_EQ(report->Upgrades().size(), 1u);
    EXPECT_EQ(report->Upgrades()[0].upgradeType, PlayerPropertyType::Boost);
    EXPECT_FALSE(UIUtility::IsFormOpenedOrOpening(UIFormType::NoviceGuideForm()));
    // Reads the guide after it has closed, so the test relies on the form object outliving its
    // closing.
    EXPECT_FALSE(guide->GuideBoostUpgradeButton()->Enabled());
    EXPECT_EQ(Card(home, PlayerPropertyType::Boost)->LevelTextComponent()->GetText(), "LEVEL 2");
}

TEST_F(NoviceGuideFormTest, WithTooFewCoinsItsTapStillMarksTheGuideAndCloses) {
    // 10 coins are less than the 30 that the first boost upgrade costs.
    SetCoins(10);
    NoviceGuideForm* guide = OpenGuide();
    Tap(CentreOf(guide->GuideBoostUpgradeButton()));
    EXPECT_TRUE(data->ClickedForceGuideUpgrade());
    EXPECT_EQ(data->BoostLevel(), 1);
    EXPECT_EQ(data->Coin(), 10);
    EXPECT_TRUE(report->Upgrades().empty());
    EXPECT_FALSE(UIUtility::IsFormOpenedOrOpening(UIFormType::NoviceGuideForm()));
}

TEST_F(NoviceGuideFormTest, WhileTheGuideIsUpTheRestOfTheScreenTakesNoTaps) {
    SetCoins(100);
    OpenGuide();
    // Either tap would leave a trace if it got past the guide: the card in the damage level and
    // the coins, the road in touchDowns.
    Tap(CentreOf(Card(home, PlayerPropertyType::Damage)));
    Tap(RoadPoint());
    EXPECT_EQ(data->DamageLevel(), 1);
    EXPECT_EQ(data->Coin(), 100);
    EXPECT_EQ(touchDowns, 0);
    EXPECT_TRUE(UIUtility::IsFormOpened(UIFormType::NoviceGuideForm()));
}

TEST_F(NoviceGuideFormTest, WithoutTheHomeScreenTheTapBuysNothingButStillCloses) {
    SetCoins(100);
    NoviceGuideForm* guide = OpenGuide();
    UIUtility::CloseForm(UIFormType::HomeForm());
    // The capture has to exist before the handler runs, because the message checked at the end is
    // logged during that call.
    engine::ScopedLogCapture log;
    guide->OnClickGuideButton();
    EXPECT_TRUE(data->ClickedForceGuideUpgrade());
    EXPECT_EQ(data->BoostLevel(), 1);
    EXPECT_FALSE(UIUtility::IsFormOpenedOrOpening(UIFormType::NoviceGuideForm()));
    EXPECT_NE(log.Text().find("新手引导的升级需要打开主界面"), std::string::npos) << log.Text();
}

}  // namespace
}  // namespace game::testing
