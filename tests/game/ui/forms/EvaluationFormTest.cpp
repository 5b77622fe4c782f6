/*
 * Checks the screen that rates a finished level: the counted-up pass time, the task rows and
 * stars, the best time and the reward. The fixture writes small task and level tables as bytes,
 * parses them, and opens the form with a pass time, a reward and a completion callback. Tests then
 * step frames until the open animation ends and inspect what is shown, or tap the reward button
 * and follow the coins into the counter underneath. Tables must be in place before the form opens.
 * Error logs are collected during each test, because a bad task type shows up there and not as a
 * failed opening.
 */
#include "game/ui/forms/EvaluationForm.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/LevelTable.h"
#include "game/data/TaskTable.h"
#include "game/kernel/GameLogicException.h"
#include "game/ui/forms/CoinForm.h"
#include "game/ui/forms/ContentTaskUI.h"
#include "game/ui/widgets/UITextColorChangeHandler.h"
#include "tests/game/ui/forms/HomeScreenTestSupport.h"

namespace game::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

// One row of the task table: a type name as the table spells it, and the number of seconds that
// the pass time has to stay below.
struct Task {
    std::string type;
    int value;
};

// The shipped evaluation screen over the coin counter, on level tables of the test's own:
// level 1 rates the tasks it is given (ids 1, 2, ...).
class EvaluationFormTest : public HomeScreenFixture {
protected:
    // The coin counter is opened first because the reward coins fly into it. The three default
    // tasks serve the tests that don't write tables of their own.
    void SetUp() override {
        HomeScreenFixture::SetUp();
        SetCoins(40);
        coins = Open<CoinForm>(UIFormType::CoinForm());
        ASSERT_NE(coins, nullptr);
        UseTasks({{"PassTime", 60}, {"PassTime", 45}, {"PassTime", 30}});
        // The sink captures this fixture, so TearDown must remove it before the fixture is gone.
        // Messages below error level are dropped.
        engine::Log::SetSink([this](engine::LogLevel level, std::string_view message) {
            if (level == engine::LogLevel::Error) {
                errors.emplace_back(message);
            }
        });
    }
    void TearDown() override {
        engine::Log::SetSink(nullptr);
        engine::Time::SetTimeScale(1.0f);
        HomeScreenFixture::TearDown();
    }

    // Builds both tables so that they agree: every task gets the id index + 1, and the level lists
    // those same ids. Two tasks, for example, become rows 1 and 2, and the level ends with the
    // count 2 followed by 1 and 2. An empty list gives a level with a task count of 0. The order
    // of the writes is the order in which the parsers read, so it can't be changed here alone.
    static void UseTasks(const std::vector<Task>& tasks) {
        test::TableBytes taskBytes;
        taskBytes.Int32(static_cast<std::int32_t>(tasks.size()));
        std::vector<std::int32_t> ids;
        for (std::size_t i = 0; i < tasks.size(); ++i) {
            const auto id = static_cast<std::int32_t>(i + 1);
            // "Under" turns up as the row's name, and "s" is put behind the value, so a value of
            // 60 shows as "60s".
            taskBytes.Int32(id)
                .String(tasks[i].type)
                .Int32(tasks[i].value)
                .String("Under")
                .String("s");
            ids.push_back(id);
        }
        TaskTable::Parse(taskBytes.Bytes());
        test::TableBytes levelBytes;
        levelBytes.Int32(1).Int32(1).Int32(1).Array({2, 3}).Int32(6).Int32(2).Int32(6);
        levelBytes.Int32(1).Int32(1).Int32(100).Int32(static_cast<std::int32_t>(ids.size()));
        for (const std::int32_t id : ids) {
            levelBytes.Int32(id);
        }
        LevelTable::Parse(levelBytes.Bytes());
    }

    // Passes the address of a fixture member and not of a local, so the parameter is still there
    // when the form calls back long after this function has returned. The result is null when the
    // opening failed, so callers assert on it.
    EvaluationForm* OpenEvaluation(float passTime, int reward = 51) {
        parameter.levelPassTime = passTime;
        parameter.gainCoinCount = reward;
        parameter.onComplete = [this] { ++completions; };
        auto opened =
            Run(UIUtility::OpenFormAsync<EvaluationForm>(UIFormType::EvaluationForm(), &parameter));
        EXPECT_TRUE(opened->done) << opened->ErrorMessage();
        return opened->done && opened->value ? *opened->value : nullptr;
    }
    // Runs frames until the open animation has ended; false when it never does.
    bool RunUntilShown(EvaluationForm* form, int maxFrames = 600) {
        // The limit of 600 frames is ten seconds; an animation that hangs then fails the test and
        // doesn't block the run.
        for (int i = 0; i < maxFrames && form->IsOpenAnimationRunning(); ++i) {
            RunFrame();
        }
        return !form->IsOpenAnimationRunning();
    }
    // Looks at the whole parent chain, so an object that is active under a hidden parent counts as
    // not shown. Null counts as not shown too.
    static bool Shows(const engine::GameObject* object) {
        return object != nullptr && object->ActiveInHierarchy();
    }
    static bool RewardButtonShown(const EvaluationForm* form) {
        return Shows(&form->RewardButton()->GetGameObject());
    }

    // Reused by every opening within a test, with its fields overwritten each time.
    EvaluationForm::OpenParameter parameter;
    CoinForm* coins = nullptr;
    // Counts calls of the completion callback, so that a double completion is caught as well as a
    // missing one.
    int completions = 0;
    std::vector<std::string> errors;
};

TEST_F(EvaluationFormTest, TheTitleCountsThePassTimeUpOnRealTimeWhileTheGameStands) {
    // With game time stopped, any part of the animation that ran on game time would stand still,
    // and the button would not appear.
    engine::Time::SetTimeScale(0.0f);
    // The stored best equals the pass time, which is how a level that has just set a new record
    // looks to the screen.
    data->SetBestGamePassTime(83.5f);
    EvaluationForm* form = OpenEvaluation(83.5f);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->RewardCoinText()->GetText(), "+51");
    EXPECT_TRUE(Shows(form->TitleGameObject()));
    EXPECT_FALSE(Shows(form->ContentGameObject()));
    EXPECT_FALSE(RewardButtonShown(form));
    RunFrames(12);
    // Half way through the count the refresher shows a time between the two ends.
    const std::string counting = form->TitlePassTimeText()->GetText();
    EXPECT_THAT(counting, HasSubstr("TIME:"));
    EXPECT_NE(counting, "TIME:00:00:00");
    // 83.5 s is 1 minute, 23 seconds and a half; the half shows as 30 and not 50, so the last pair
    // counts sixtieths of a second.
    EXPECT_NE(counting, "TIME:01:23:30");
    EXPECT_TRUE(form->IsTextRefreshing());
    RunFrames(14);
    EXPECT_EQ(form->TitlePassTimeText()->GetText(), "TIME:01:23:30");
    const auto* titleGroup = form->TitleGameObject()->GetComponent<engine::CanvasGroup>();
    EXPECT_FLOAT_EQ(titleGroup->Alpha(), 1.0f);
    EXPECT_FLOAT_EQ(form->TitleGameObject()->GetTransform().LocalScale().x, 1.0f);
    EXPECT_TRUE(RunUntilShown(form));
    EXPECT_TRUE(RewardButtonShown(form)) << "the whole screen animates at time scale 0";
    EXPECT_TRUE(form->RewardButton()->IsInteractable());
    // The time was a new best, whose pulse is one of the screen's tweens.
    EXPECT_GT(engine::TweenManager::Instance().Kill(EvaluationForm::kTweenId), 0);
}

TEST_F(EvaluationFormTest, EachMetTaskFillsTheNextStarAndTakesItsColoursBack) {
    // Ticks are listed by task row, while earned stars are listed from the first star on. With
    // tasks of 30 and 60 and a pass time of 50, row 0 fails and row 1 is met: the ticks are
    // {false, true}, but the stars are {true, false}, because a met task fills the next free star.
    struct Case {
        const char* name;
        std::vector<Task> tasks;
        float passTime;
        std::vector<bool> ticks;
        std::vector<bool> earned;
    };
    const Case cases[] = {
        {"only the slowest of three",
         {{"PassTime", 60}, {"PassTime", 45}, {"PassTime", 30}},
         50.0f,
         {true, false, false},
         {true, false, false}},
        {"the second row fills the first star",
         {{"PassTime", 30}, {"PassTime", 60}},
         50.0f,
         {false, true},
         {true, false}},
        {"a pass time equal to the value is not below it",
         {{"PassTime", 50}},
         50.0f,
         {false},
         {false}},
        {"a task of no type is never met", {{"None", 90}}, 50.0f, {false}, {false}},
        {"all three",
         {{"PassTime", 60}, {"PassTime", 45}, {"PassTime", 30}},
         29.5f,
         {true, true, true},
         {true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UseTasks(c.tasks);
        EvaluationForm* form = OpenEvaluation(c.passTime);
        ASSERT_NE(form, nullptr);
        ASSERT_TRUE(RunUntilShown(form));
        const std::vector<ContentTaskUI*>& rows = form->ContentTaskBox();
        ASSERT_EQ(rows.size(), 3u);
        std::vector<bool> ticks;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            // The screen has three rows; those beyond the level's tasks must be hidden and have no
            // texts worth checking.
            const bool used = i < c.tasks.size();
            EXPECT_EQ(Shows(&rows[i]->GetGameObject()), used) << "row " << i;
            if (!used) {
                continue;
            }
            const bool met = Shows(rows[i]->IconYes());
            ticks.push_back(met);
            EXPECT_EQ(rows[i]->StarName()->GetText(), "Under");
            EXPECT_EQ(rows[i]->StarTime()->GetText(), std::to_string(c.tasks[i].value) + "s");
            const engine::Color defined = rows[i]->TextColorChangeHandler()->TextDefindeColor();
            // An unmet row keeps the handler's TextDefindeColor, and a met row must show a
            // different one.
            EXPECT_EQ(rows[i]->StarTime()->Color() == defined, !met) << "row " << i;
        }
        EXPECT_EQ(ticks, c.ticks);
        // Only as many entries as there are tasks are compared; the remaining stars are hidden,
        // which the loop below checks.
        std::vector<bool> earned(
            form->EarnedStars().begin(),
            form->EarnedStars().begin() + static_cast<std::ptrdiff_t>(c.tasks.size()));
        EXPECT_EQ(earned, c.earned);
        for (std::size_t i = 0; i < form->ContentStarImages().size(); ++i) {
            const engine::Image* star = form->ContentStarImages()[i];
            EXPECT_EQ(Shows(&star->GetGameObject()), i < c.tasks.size()) << "star " << i;
            if (i < c.tasks.size()) {
                // Sprite 0 is the filled star and sprite 1 the empty one.
                EXPECT_EQ(star->SpritePath(), form->StarSprites()[c.earned[i] ? 0 : 1].Path())
                    << "star " << i;
            }
        }
        EXPECT_TRUE(RewardButtonShown(form));
        // The form is closed before the next case replaces the tables, so the next opening reads
        // the new tasks.
        UIUtility::CloseForm(UIFormType::EvaluationForm());
        RunFrame();
    }
    // Even the "None" task has to pass quietly: it is never met, but it is a valid type and must
    // not log an error.
    EXPECT_THAT(errors, ElementsAre());
}

// With no tasks there is nothing to animate in the rows, yet the sequence must still run through
// to the reward button, or the player could not leave the screen.
TEST_F(EvaluationFormTest, ALevelWithoutRatedTasksShowsNoTaskAndNoStar) {
    UseTasks({});
    EvaluationForm* form = OpenEvaluation(50.0f);
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(RunUntilShown(form));
    for (const ContentTaskUI* row : form->ContentTaskBox()) {
        EXPECT_FALSE(Shows(&row->GetGameObject()));
    }
    for (const engine::Image* star : form->ContentStarImages()) {
        EXPECT_FALSE(Shows(&star->GetGameObject()));
    }
    EXPECT_TRUE(RewardButtonShown(form));
}

TEST_F(EvaluationFormTest, ATaskTypeThatNamesNoMemberStopsTheScreenBeforeTheReward) {
    // "Passtime" differs from "PassTime" in a single letter's case, which is enough to make it
    // unknown. It stands second, so a valid task has come before it.
    UseTasks({{"PassTime", 60}, {"Passtime", 45}});
    EvaluationForm* form = OpenEvaluation(50.0f);
    ASSERT_NE(form, nullptr);
    RunFrames(300);
    // The animation has ended, not hung: the exception broke it off before the step that shows the
    // button, and it was logged once.
    EXPECT_FALSE(form->IsOpenAnimationRunning());
    EXPECT_FALSE(RewardButtonShown(form));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], HasSubstr("PlayerTaskRateType 解析不出"));
    EXPECT_EQ(completions, 0);
    // Calling the check directly shows where the error comes from; a type that can't be resolved
    // throws and is not treated as an unmet task.
    EXPECT_THROW(EvaluationForm::IsTaskMet("passTime", 60, 50.0f), GameLogicException);
}

// The pass time is 41.25 in both cases. A stored best of the same value means that this run set
// it, so the time pulses; a stored 38.0 is faster, so the text stays at rest.
TEST_F(EvaluationFormTest, ANewBestTimePulsesTheBestTimeForEver) {
    struct Case {
        float best;
        bool pulses;
    };
    for (const Case c : {Case{41.25f, true}, Case{38.0f, false}}) {
        SCOPED_TRACE(c.best);
        data->SetBestGamePassTime(c.best);
        EvaluationForm* form = OpenEvaluation(41.25f);
        ASSERT_NE(form, nullptr);
        ASSERT_TRUE(RunUntilShown(form));
        EXPECT_EQ(form->ContentBestTimeText()->GetText(), EvaluationForm::FormatTime(c.best));
        const engine::Transform* time = &form->ContentBestTimeText()->GetTransform();
        bool grew = false;
        // The scale rises and falls, so growth is remembered over 240 frames, or four seconds, and
        // not read at a single moment. The small margin on the upper bound is for float rounding.
        for (int i = 0; i < 240; ++i) {
            RunFrame();
            grew = grew || time->LocalScale().x > 1.05f;
        }
        EXPECT_EQ(grew, c.pulses);
        EXPECT_LE(time->LocalScale().x, EvaluationForm::kBestTimePulseScale + 1e-4f);
        UIUtility::CloseForm(UIFormType::EvaluationForm());
        RunFrame();
        // Wherever the pulse was at the close, the scale must stay there. A Kill that returns 0
        // then confirms that no tween is left under the screen's id.
        const float closedAt = time->LocalScale().x;
        RunFrames(20);
        EXPECT_EQ(time->LocalScale().x, closedAt) << "closing the screen ends its tweens";
        EXPECT_EQ(engine::TweenManager::Instance().Kill(EvaluationForm::kTweenId), 0);
    }
}

TEST_F(EvaluationFormTest, TheRewardTapFliesTheCoinsAndCompletesOnceTheyHaveLanded) {
    EvaluationForm* form = OpenEvaluation(50.0f, 37);
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(RunUntilShown(form));
    Tap(CentreOf(form->RewardButton()));
    EXPECT_FALSE(form->RewardButton()->IsInteractable());
    // A second tap on the disabled button must not start another burst, which would credit the
    // reward twice.
    Tap(CentreOf(form->RewardButton()));
    for (int i = 0; i < 120 && completions == 0; ++i) {
        EXPECT_EQ(data->Coin(), 40) << "credited when the last coin lands";
        RunFrame();
    }
    EXPECT_EQ(completions, 1);
    // 40 + 37 = 77. The loop allows two seconds, while the burst needs about 1.15.
    EXPECT_EQ(data->Coin(), 77);
    // The callback comes first and the form's closing follows, so two frames are given before the
    // form has to be gone. One more second would then expose a late second credit.
    RunFrames(2);
    EXPECT_FALSE(UIUtility::IsFormOpenedOrOpening(UIFormType::EvaluationForm()));
    RunFrames(60);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(data->Coin(), 77);
}

TEST_F(EvaluationFormTest, ANothingRewardShowsPlusZeroAndCompletesAtTheTap) {
    EvaluationForm* form = OpenEvaluation(50.0f, 0);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->RewardCoinText()->GetText(), "+0");
    ASSERT_TRUE(RunUntilShown(form));
    Tap(CentreOf(form->RewardButton()));
    // Without coins to wait for, the completion is already counted when the tap returns. The purse
    // stays at 40 and no coin event may be sent.
    EXPECT_EQ(completions, 1);
    RunFrame();
    EXPECT_FALSE(UIUtility::IsFormOpenedOrOpening(UIFormType::EvaluationForm()));
    EXPECT_EQ(data->Coin(), 40);
    EXPECT_THAT(coinEvents, ElementsAre());
}

TEST_F(EvaluationFormTest, OpenedWithoutAParameterTheScreenStaysHiddenAndStill) {
    auto opened = Run(UIUtility::OpenFormAsync<EvaluationForm>(UIFormType::EvaluationForm()));
    // The opening itself must succeed; a missing parameter leaves the form open but inactive.
    ASSERT_TRUE(opened->done && opened->value && *opened->value != nullptr);
    EvaluationForm* form = *opened->value;
    RunFrames(120);
    EXPECT_FALSE(form->IsOpenAnimationRunning());
    EXPECT_FALSE(Shows(form->TitleGameObject()));
    EXPECT_FALSE(Shows(form->ContentGameObject()));
    EXPECT_FALSE(RewardButtonShown(form));
    // The hidden button can't be tapped, so its handler is called directly. The 90 frames are
    // longer than a coin burst and would show an unwanted credit.
    form->OnRewardButtonClick();
    RunFrames(90);
    EXPECT_EQ(data->Coin(), 40);
}

TEST_F(EvaluationFormTest, TheRewardButtonIsLargeEnoughToTapOnTheSmallestWindow) {
    EvaluationForm* form = OpenEvaluation(50.0f);
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(RunUntilShown(form));
    const auto* rect = form->RewardButton()->GetGameObject().GetComponent<engine::RectTransform>();
    // The 1080 x 1920 test screen is twice the 540 x 960 window in each direction.
    EXPECT_GE(rect->ScreenRect().height / 2.0f, 48.0f);
    EXPECT_LT(CentreOf(form->RewardButton()).y, 960.0f) << "in the lower half, under the thumb";
    // A larger y is higher up, so the title's time must stand above the best time.
    EXPECT_GT(CentreOf(form->TitlePassTimeText()).y, CentreOf(form->ContentBestTimeText()).y);
}

}  // namespace
}  // namespace game::testing
