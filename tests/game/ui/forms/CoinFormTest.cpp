/*
 * Checks the coin counter screen against a purse of 250 coins: what it shows, how it follows the
 * total, and how a reward burst is animated and credited. Each test starts with the form already
 * open, drives it through the form itself or through the shared player data, then steps frames and
 * reads back the text, the purse and the burst animator's object pool. A change of the total
 * reaches the text through the event hub, so a frame has to run before the new number can be
 * expected. The expected times follow from ten burst coins, 0.05 s between spawns and 0.7 s of
 * flight.
 */
#include "game/ui/forms/CoinForm.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/Time.h"
#include "game/ui/widgets/BurstItemAnimator.h"
#include "game/ui/widgets/UIRectUtility.h"
#include "tests/game/ui/forms/HomeScreenTestSupport.h"

namespace game::testing {
namespace {

using ::testing::ElementsAre;

class CoinFormTest : public HomeScreenFixture {
protected:
    // The purse is filled before the form opens, so the counter starts at 250 and later checks can
    // be written as plain sums, such as 250 + 37 = 287.
    void SetUp() override {
        HomeScreenFixture::SetUp();
        SetCoins(250);
        form = Open<CoinForm>(UIFormType::CoinForm());
        ASSERT_NE(form, nullptr);
    }

    // The x scale stands for the whole number's size during the jump.
    float TextScale() const { return form->CoinCountText()->GetTransform().LocalScale().x; }

    // Where the evaluation screen's reward sits, in the lower middle of the screen.
    static engine::Vector3 RewardPoint() { return {540.0f, 700.0f, 0.0f}; }

    CoinForm* form = nullptr;
};

// World y grows upwards, so a centre above 1700 on the 1920-high test screen lies in its top
// strip. The burst settings are pinned here because the timing tests below compute with them.
TEST_F(CoinFormTest, ShowsTheTotalAtTheTopOfTheScreen) {
    EXPECT_EQ(form->Form()->GetUIGroup()->Name(), "4");
    EXPECT_EQ(form->CoinCountText()->GetText(), "250");
    EXPECT_GT(CentreOf(form->CoinCountText()).y, 1700.0f);
    EXPECT_EQ(form->BurstCoinCount(), 10);
    EXPECT_FLOAT_EQ(form->BurstCoinAnimTime(), 0.7f);
    EXPECT_FLOAT_EQ(form->BurstCoinSpawnInterval(), 0.05f);
    ASSERT_NE(form->BurstCoinAnimator(), nullptr);
    EXPECT_FALSE(form->BurstCoinTemplate()->ActiveSelf());
}

TEST_F(CoinFormTest, AChangeOfTheTotalShowsAndTheNumberJumpsBack) {
    data->IncreaseCoin(-50);
    EXPECT_EQ(form->CoinCountText()->GetText(), "250") << "the event comes with the hub";
    RunFrame();
    EXPECT_EQ(form->CoinCountText()->GetText(), "200");
    // The event restarts the number small; twelve frames are 0.2 s, enough to bring it near full
    // size, and twelve more must settle it at exactly 1.
    EXPECT_LT(TextScale(), 0.6f);
    RunFrames(12);
    EXPECT_GT(TextScale(), 0.9f) << "out-back overshoots on its way to 1";
    RunFrames(12);
    EXPECT_FLOAT_EQ(TextScale(), 1.0f);
}

// The callback has to run inside the call itself, before a frame passes. The 90 frames after it,
// 1.5 s, outlast a full burst and would reveal a second completion or a late credit.
TEST_F(CoinFormTest, AZeroRewardCompletesAtOnceWithoutACoinEvent) {
    int completions = 0;
    form->BurstCoinAndDiamondAnimation(0, 0, RewardPoint(), [&] { ++completions; });
    EXPECT_EQ(completions, 1);
    RunFrames(90);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(data->Coin(), 250);
    EXPECT_TRUE(coinEvents.empty());
    EXPECT_EQ(form->BurstCoinAnimator()->ItemPool().ObtainedCount(), 0u);
}

TEST_F(CoinFormTest, ThirtySevenCoinsFlyAsTenAndAreCreditedOnceWhenTheLastLands) {
    int completions = 0;
    double completedAt = -1.0;
    const double started = engine::Time::RealtimeSinceStartup();
    form->BurstCoinAndDiamondAnimation(37, 0, RewardPoint(), [&] {
        ++completions;
        completedAt = engine::Time::RealtimeSinceStartup();
    });
    // Sampled before each frame. The tenth coin leaves at 9 x 0.05 = 0.45 s and the first lands at
    // 0.7 s, so for a while all ten are out of the pool together.
    std::size_t mostInFlight = 0;
    for (int i = 0; i < 90 && completions == 0; ++i) {
        mostInFlight =
            std::max(mostInFlight, form->BurstCoinAnimator()->ItemPool().ObtainedCount());
        if (completions == 0) {
            EXPECT_EQ(data->Coin(), 250) << "nothing is credited before the last coin lands";
        }
        RunFrame();
    }
    EXPECT_EQ(completions, 1);
    // The last coin starts at 0.45 s and flies 0.7 s, which gives 1.15 s. The end can be seen only
    // at a frame boundary, hence a tolerance of one frame plus rounding.
    EXPECT_NEAR(completedAt - started, 1.15, 1.0 / 60.0 + 1e-4);
    EXPECT_EQ(data->Coin(), 287);
    EXPECT_EQ(mostInFlight, 10u);
    EXPECT_EQ(form->BurstCoinAnimator()->ItemPool().FreeObjectList().size(), 10u);
    // The purse is credited by now, but the coin event and the text still need the hub's next
    // dispatch.
    RunFrame();
    EXPECT_THAT(coinEvents, ElementsAre(287));
    EXPECT_EQ(form->CoinCountText()->GetText(), "287");
    RunFrames(60);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(data->Coin(), 287);
}

TEST_F(CoinFormTest, TheCoinsFlyFromTheRewardIntoTheCounter) {
    form->BurstCoinAndDiamondAnimation(10, 0, RewardPoint(), nullptr);
    // No frame has run yet, so reading the front object requires the first coin to be spawned
    // within the call.
    const auto* first = form->BurstCoinAnimator()
                            ->ItemPool()
                            .ObtainedObjects()
                            .front()
                            ->GetComponent<engine::RectTransform>();
    // Scattered around the start within the asset's spread.
    EXPECT_LT(glm::distance(UIRectUtility::PivotWorldPosition(*first), RewardPoint()), 61.0f);
    // 42 frames are 0.7 s, the flight time of one coin: the first is back in the pool while later
    // ones are still under way.
    RunFrames(42);
    // The first coin has landed on the counter's coin and gone back to the pool.
    const engine::Vector3 counter = UIRectUtility::PivotWorldPosition(*form->BurstCoinEndPoint());
    EXPECT_GT(counter.y, 1700.0f);
    ASSERT_FALSE(form->BurstCoinAnimator()->ItemPool().FreeObjectList().empty());
    const auto* landed = form->BurstCoinAnimator()
                             ->ItemPool()
                             .FreeObjectList()
                             .front()
                             ->GetComponent<engine::RectTransform>();
    EXPECT_LT(glm::distance(UIRectUtility::PivotWorldPosition(*landed), counter), 11.0f);
}

TEST_F(CoinFormTest, OnlyTheSecondCurrencyHasNoBurstAndNeverCompletes) {
    int completions = 0;
    // Two seconds pass, well beyond the 1.15 s of a coin burst, and the callback must still not
    // have run.
    form->BurstCoinAndDiamondAnimation(0, 5, RewardPoint(), [&] { ++completions; });
    RunFrames(120);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(data->Coin(), 250);
}

TEST_F(CoinFormTest, AClosedCounterNoLongerFollowsTheTotal) {
    UIUtility::CloseForm(UIFormType::CoinForm());
    data->IncreaseCoin(50);
    RunFrame();
    // The form is read after its close, so this relies on the instance outliving it; the old text
    // shows that the event no longer arrives.
    EXPECT_EQ(form->CoinCountText()->GetText(), "250");
}

}  // namespace
}  // namespace game::testing
