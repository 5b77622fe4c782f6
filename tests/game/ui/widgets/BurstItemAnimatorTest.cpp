/*
 * Checks the animator that sends copies of a template coin from a start point to an end point one
 * after another and takes them back into a pool as they land. The fixture builds a layer holding
 * the template, and the copies become its children. Most tests start a burst, step frames of a
 * sixtieth of a second, and then compare the pool's obtained and free lists, the coins' positions
 * and the callback counts with times worked out by hand.
 */
#include "game/ui/widgets/BurstItemAnimator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Image.h"
#include "game/kernel/GameLogicException.h"
#include "game/ui/widgets/UIRectUtility.h"
#include "tests/game/ui/widgets/WidgetTestSupport.h"

namespace game::testing {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
const engine::Vector3 kStart(100.0f, 200.0f, 0.0f);
const engine::Vector3 kEnd(900.0f, 1700.0f, 0.0f);

class BurstItemAnimatorTest : public WidgetFixture {
protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        // A fixed seed gives the scatter test the same random points on each run.
        engine::Random::InitState(7);
        layer = Build("Coins", R"({"name": "Coins", "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
             "sizeDelta": [0, 0]}],
            "children": [{"name": "Coin", "components": [
                {"type": "RectTransform", "sizeDelta": [40, 40]},
                {"type": "Image", "color": "#F7C948FF", "cornerRadius": 20}]}]})");
        coin = &layer->GetTransform().Find("Coin")->GetGameObject();
    }
    void TearDown() override {
        // The time scale is global and one test sets it to zero, so it is put back here even when
        // that test fails.
        engine::Time::SetTimeScale(1.0f);
        WidgetFixture::TearDown();
    }

    // Plays a straight burst (no scatter) and runs frames until it completes; the seconds
    // from the start to the completion, or -1 when it never came within limit seconds.
    double PlayToCompletion(BurstItemAnimator& animator, int count, float interval, float flight,
                            int* landed = nullptr, float limit = 5.0f) {
        const double started = engine::Time::RealtimeSinceStartup();
        double completedAt = -1.0;
        animator.PlayAnimation(
            count, kStart, 0.0f, 0.0f, kEnd, 0.0f, 0.0f, flight, interval,
            [&completedAt] { completedAt = engine::Time::RealtimeSinceStartup(); },
            [landed] {
                if (landed != nullptr) {
                    ++*landed;
                }
            });
        // The limit ends the loop when a burst never completes. Completion is noticed only while a
        // frame runs, so the measured time can be up to a frame late.
        for (float t = 0.0f; t < limit && completedAt < 0.0; t += kFrame) {
            RunFrame(kFrame);
        }
        return completedAt < 0.0 ? -1.0 : completedAt - started;
    }

    // The template is a child of the layer too, hence the one taken off.
    int Copies() const { return layer->GetTransform().ChildCount() - 1; }

    engine::GameObject* layer = nullptr;
    engine::GameObject* coin = nullptr;
};

TEST_F(BurstItemAnimatorTest, TenItemsCompleteOneFlightAfterTheLastOneLeaves) {
    BurstItemAnimator animator(coin);
    EXPECT_FALSE(coin->ActiveSelf()) << "the template itself is never shown";
    // An animator that has not played anything yet counts as complete.
    EXPECT_TRUE(animator.IsAnimationComplete());
    int landed = 0;
    // Nine gaps of 0.05 s, then the last coin's 0.7 s flight.
    const double seconds = PlayToCompletion(animator, 10, 0.05f, 0.7f, &landed);
    // 9 x 0.05 + 0.7 = 1.15 s. The tolerance is one frame, plus a little for rounding.
    EXPECT_NEAR(seconds, 1.15, kFrame + 1e-4);
    EXPECT_EQ(landed, 10);
    EXPECT_TRUE(animator.IsAnimationComplete());
    // The last coin leaves at 0.45 s and the first lands at 0.7 s, so no coin is back in time to
    // fly twice and ten copies are needed.
    EXPECT_EQ(Copies(), 10);
    EXPECT_EQ(animator.ItemPool().ObtainedCount(), 0u);
    // Every coin went back hidden, the last one where it landed.
    for (engine::GameObject* item : animator.ItemPool().FreeObjectList()) {
        EXPECT_FALSE(item->ActiveSelf());
    }
    // Returned coins go to the end of the free list, so the back is the one that landed last.
    // Hiding a coin leaves its position alone.
    const engine::Vector3 last = UIRectUtility::PivotWorldPosition(
        *animator.ItemPool().FreeObjectList().back()->GetComponent<engine::RectTransform>());
    EXPECT_NEAR(last.x, kEnd.x, 1e-3f);
    EXPECT_NEAR(last.y, kEnd.y, 1e-3f);
}

TEST_F(BurstItemAnimatorTest, ItemsFlyAlongTheirPathAndSpreadOverTime) {
    BurstItemAnimator animator(coin);
    animator.PlayAnimation(3, kStart, 0.0f, 0.0f, kEnd, 0.0f, 0.0f, 1.0f, 0.25f, nullptr);
    EXPECT_EQ(animator.ItemPool().ObtainedCount(), 1u) << "the first coin leaves at once";
    // 24 frames are 0.4 s: the second coin left at 0.25 s and the third is not due until 0.5 s, so
    // two are in the air.
    RunFrames(24);
    ASSERT_EQ(animator.ItemPool().ObtainedCount(), 2u);
    const std::vector<engine::GameObject*> flying = animator.ItemPool().ObtainedObjects();
    const engine::Vector3 first =
        UIRectUtility::PivotWorldPosition(*flying[0]->GetComponent<engine::RectTransform>());
    const engine::Vector3 second =
        UIRectUtility::PivotWorldPosition(*flying[1]->GetComponent<engine::RectTransform>());
    // Without scatter the curve is the straight line, travelled with ease in-out: 0.4 s
    // into a 1 s flight.
    const float firstShare = (first.x - kStart.x) / (kEnd.x - kStart.x);
    // Equal shares of the way in x and in y mean that the coin is on the straight line from start
    // to end.
    EXPECT_NEAR((first.y - kStart.y) / (kEnd.y - kStart.y), firstShare, 1e-3f);
    // In-out cubic gives 4 x 0.4^3 = 0.256, which puts the first coin near x = 100 + 0.256 x 800 =
    // 305.
    EXPECT_NEAR(firstShare, engine::EvaluateEase(engine::Ease::InOutCubic, 0.4f), 0.02f);
    // The second coin has flown for 0.4 - 0.25 = 0.15 s, so it is behind the first but already off
    // the start.
    EXPECT_LT(second.x, first.x);
    EXPECT_GT(second.x, kStart.x);
}

TEST_F(BurstItemAnimatorTest, ScatteredPointsStayWithinTheirRanges) {
    BurstItemAnimator animator(coin);
    std::vector<engine::Vector3> starts;
    animator.PlayAnimation(20, kStart, 50.0f, 300.0f, kEnd, 10.0f, 200.0f, 0.5f, 0.0f, nullptr);
    for (engine::GameObject* item : animator.ItemPool().ObtainedObjects()) {
        starts.push_back(
            UIRectUtility::PivotWorldPosition(*item->GetComponent<engine::RectTransform>()));
    }
    // Even with an interval of zero the call itself sends out a single coin; the others have to
    // wait for a frame.
    ASSERT_EQ(starts.size(), 1u);
    // The first number after the start point bounds how far from it a coin may set out; the one
    // after the end point does the same for the landing.
    EXPECT_LE(glm::distance(starts[0], kStart), 50.0f + 1e-3f);
    int landed = 0;
    std::vector<float> endDistances;
    animator.PlayAnimation(
        20, kStart, 50.0f, 300.0f, kEnd, 10.0f, 200.0f, 0.5f, 0.01f, nullptr, [&] {
            // The landing callback runs after the coin has gone back to the pool, so the coin that
            // just landed is at the back of the free list.
            const engine::GameObject* item = animator.ItemPool().FreeObjectList().back();
            endDistances.push_back(glm::distance(
                UIRectUtility::PivotWorldPosition(*item->GetComponent<engine::RectTransform>()),
                kEnd));
            ++landed;
        });
    // The last coin is due at 19 x 0.01 + 0.5 = 0.69 s, and 90 frames give it 1.5 s.
    RunFrames(90);
    EXPECT_EQ(landed, 20);
    for (const float distance : endDistances) {
        EXPECT_LE(distance, 10.0f + 1e-3f);
    }
}

TEST_F(BurstItemAnimatorTest, ASecondBurstDropsTheFirstWithoutItsCompletion) {
    BurstItemAnimator animator(coin);
    int firstCompletions = 0;
    int firstLandings = 0;
    animator.PlayAnimation(
        5, kStart, 0.0f, 0.0f, kEnd, 0.0f, 0.0f, 0.7f, 0.05f, [&] { ++firstCompletions; },
        [&] { ++firstLandings; });
    RunFrames(10);
    // Ten frames are about 0.167 s, so coins have left at 0, 0.05, 0.1 and 0.15 s, and none has
    // finished its 0.7 s flight.
    EXPECT_EQ(animator.ItemPool().ObtainedCount(), 4u);
    int secondCompletions = 0;
    animator.PlayAnimation(2, kStart, 0.0f, 0.0f, kEnd, 0.0f, 0.0f, 0.7f, 0.05f,
                           [&] { ++secondCompletions; });
    EXPECT_EQ(animator.ItemPool().ObtainedCount(), 1u) << "only the new burst's first coin flies";
    // Two seconds are well past the 0.9 s at which the first burst would have completed, so a
    // callback left over from it would show.
    RunFrames(120);
    EXPECT_EQ(firstCompletions, 0);
    EXPECT_EQ(firstLandings, 0);
    EXPECT_EQ(secondCompletions, 1);
    // The dropped coins were reused rather than copied again.
    EXPECT_EQ(Copies(), 4);
}

TEST_F(BurstItemAnimatorTest, ABurstReusesTheCoinsOfTheLastOne) {
    BurstItemAnimator animator(coin);
    // Being above zero also rules out the -1 that stands for a burst that timed out.
    ASSERT_GT(PlayToCompletion(animator, 10, 0.05f, 0.7f), 0.0);
    ASSERT_EQ(Copies(), 10);
    ASSERT_GT(PlayToCompletion(animator, 10, 0.05f, 0.7f), 0.0);
    EXPECT_EQ(Copies(), 10);
}

TEST_F(BurstItemAnimatorTest, ItRunsOnRealTimeWhileTheGameClockStandsStill) {
    BurstItemAnimator animator(coin);
    engine::Time::SetTimeScale(0.0f);
    EXPECT_NEAR(PlayToCompletion(animator, 10, 0.05f, 0.7f), 1.15, kFrame + 1e-4);
}

TEST_F(BurstItemAnimatorTest, CompleteEndsTheBurstAndCallsTheCompletionOnlyWhenAsked) {
    struct Case {
        bool callCompletion;
        int completions;
    };
    for (const Case& c : {Case{true, 1}, Case{false, 0}}) {
        SCOPED_TRACE(c.callCompletion);
        BurstItemAnimator animator(coin);
        int completions = 0;
        animator.PlayAnimation(10, kStart, 0.0f, 0.0f, kEnd, 0.0f, 0.0f, 0.7f, 0.05f,
                               [&] { ++completions; });
        RunFrames(10);
        animator.Complete(c.callCompletion);
        EXPECT_TRUE(animator.IsAnimationComplete());
        EXPECT_EQ(animator.ItemPool().ObtainedCount(), 0u);
        // The burst is already over, so this call must stay silent; otherwise the two cases would
        // count 2 and 1 instead of 1 and 0.
        animator.Complete(true);
        // Runs past the burst's natural end at 1.15 s, to show that the routine was stopped and
        // not just hidden.
        RunFrames(120);
        EXPECT_EQ(completions, c.completions) << "at most once, and never by the routine";
        animator.Dispose();
        // The copies are counted after one more frame, which gives their destruction time to take
        // effect. The next case starts again from a layer with the template alone.
        RunFrame();
        EXPECT_EQ(Copies(), 0) << "disposing destroys the copies";
    }
}

TEST_F(BurstItemAnimatorTest, ATemplateIsRequired) {
    EXPECT_THROW(BurstItemAnimator(nullptr), GameLogicException);
}

}  // namespace
}  // namespace game::testing
