/*
 * Exercises the hint pop-ups: how a highlight is wrapped in a colour tag, which hint each pop-up
 * picks, how its texts fade in and how a tap closes it. The fixture loads two hints and a small
 * game setting, and the tests then vary level, time scale and pop-up type before opening, because
 * the hint is picked on opening. Time scale is global, so it has to be put back after use. The
 * highlight tests call static functions and need no open form.
 */
#include "game/ui/forms/HintPopupForm.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "tests/game/ui/forms/PopupTestSupport.h"

namespace game::testing {
namespace {

TEST(HintPopupFormHighlightTest, WrapsEveryOccurrenceInTheColourTag) {
    struct Case {
        const char* name;
        const char* content;
        const char* highlight;
        engine::Color color;
        const char* expected;
    };
    const engine::Color red = engine::Color::Red();
    // Matching is case sensitive and resumes after the end of each match, so "aaa" with "aa" gives
    // one tag and a plain "a". An empty highlight leaves the text as it is. Each colour channel is
    // scaled to 255: 0.2 gives 51 (33 in hex), 0.6 gives 153 (99) and 1.0 gives FF, while the
    // alpha of 0.5 is dropped.
    const Case cases[] = {
        {"in the middle", "Dodge the cones ahead", "cones", red,
         "Dodge the <color=#FF0000>cones</color> ahead"},
        {"twice", "cones, more cones", "cones", red,
         "<color=#FF0000>cones</color>, more <color=#FF0000>cones</color>"},
        {"at the start", "Cones ahead", "Cones", red, "<color=#FF0000>Cones</color> ahead"},
        {"at the end", "Mind the cones", "cones", red, "Mind the <color=#FF0000>cones</color>"},
        {"the whole text", "Boost!", "Boost!", red, "<color=#FF0000>Boost!</color>"},
        {"not found", "Mind the cones", "barrels", red, "Mind the cones"},
        {"case matters", "Mind the cones", "Cones", red, "Mind the cones"},
        {"empty highlight", "Mind the cones", "", red, "Mind the cones"},
        {"overlapping matches go left to right", "aaa", "aa", red, "<color=#FF0000>aa</color>a"},
        {"six upper-case digits, no alpha", "go", "go", engine::Color(0.2f, 0.6f, 1.0f, 0.5f),
         "<color=#3399FF>go</color>"},
        {"across lines", "Swipe left\nand right", "left\nand", red,
         "Swipe <color=#FF0000>left\nand</color> right"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HintPopupForm::HighlightContent(c.content, c.highlight, c.color), c.expected);
    }
}

TEST(HintPopupFormHighlightTest, TheTextComponentDrawsTheHighlightInItsColour) {
    const std::string tagged =
        HintPopupForm::HighlightContent("Dodge the cones ahead", "cones", engine::Color::Red());
    // Feeds the tagged string to the parser of the text component, so both sides must agree on the
    // tag format. The tags vanish from the runs, and the spaces around the word stay with the
    // white runs.
    const std::vector<engine::TextRun> expected = {
        {"Dodge the ", engine::Color::White()},
        {"cones", engine::Color::Red()},
        {" ahead", engine::Color::White()},
    };
    EXPECT_EQ(engine::Text::ParseRichText(tagged), expected);
}

class HintPopupFormTest : public PopupFixture {
protected:
    void SetUp() override {
        PopupFixture::SetUp();
        // Level 6 becomes the obstacle level that the hint choice depends on. Two hints with
        // different titles let a test tell index 0 from index 1.
        UseGameSetting({{"maxLevelCount", 20}, {"barriadesNormalLevel", 6}, {"raceLevel", 2}});
        UseHints({Hint("first", "Dodge the cones ahead", "cones"),
                  Hint("second", "Ram the car in front", "Ram")});
    }
    void TearDown() override {
        // Some tests end with time stopped, and without this the next test would start on a halted
        // clock.
        engine::Time::SetTimeScale(1.0f);
        PopupFixture::TearDown();
    }

    // The check here does not stop the test, since fatal googletest assertions cannot be used in a
    // function that returns a value. Callers therefore assert the pointer again before using it.
    HintPopupForm* OpenPopup(int formType) {
        HintPopupForm* form = Open<HintPopupForm>(formType);
        EXPECT_NE(form, nullptr);
        return form;
    }
};

// The tips pop-up takes the second hint when time stands still or the level has obstacle content,
// and the first otherwise; a scale of 0.1 does not count as stopped. The tutorial and obstacle
// pop-ups take the first hint in each case listed.
TEST_F(HintPopupFormTest, EachPopupPicksItsHintOfTheLevel) {
    struct Case {
        const char* name;
        int currentLevel;
        float timeScale;
        int formType;
        const char* title;
    };
    // In level order: the save data's counters only go forward.
    const Case cases[] = {
        {"tips on an ordinary level", 1, 1.0f, UIFormType::TipsPopupForm(), "first"},
        {"tips while time stands still", 1, 0.0f, UIFormType::TipsPopupForm(), "second"},
        {"tips in slow motion", 1, 0.1f, UIFormType::TipsPopupForm(), "first"},
        {"tutorial while time stands still", 2, 0.0f, UIFormType::TutorialPopupForm(), "first"},
        {"tips on the obstacle level", 6, 1.0f, UIFormType::TipsPopupForm(), "second"},
        {"tutorial on the obstacle level", 6, 1.0f, UIFormType::TutorialPopupForm(), "first"},
        {"obstacle on the obstacle level", 6, 1.0f, UIFormType::ObstaclePopupForm(), "first"},
        {"obstacle while time stands still", 6, 0.0f, UIFormType::ObstaclePopupForm(), "first"},
        {"tips after the obstacle level", 7, 1.0f, UIFormType::TipsPopupForm(), "first"},
        // The loop back after level 20 plays content level 6 again as level 22.
        {"tips on the obstacle content of a later pass", 22, 1.0f, UIFormType::TipsPopupForm(),
         "second"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GoToLevel(c.currentLevel);
        // Must be set before the pop-up opens, as the tips pop-up chooses its hint by the time
        // scale at that moment.
        engine::Time::SetTimeScale(c.timeScale);
        HintPopupForm* form = OpenPopup(c.formType);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->Title()->GetText(), c.title);
        // The title is turned into a std::string so that the characters are compared; comparing
        // two const char pointers would compare addresses.
        EXPECT_EQ(form->ShownHintIndex(), std::string(c.title) == "first" ? 0 : 1);
        UIUtility::CloseForm(c.formType);
        // Puts normal speed back so the next case's GoToLevel does not run with time stopped.
        engine::Time::SetTimeScale(1.0f);
    }
}

TEST_F(HintPopupFormTest, TheContentShowsTheHighlightTaggedOrAsWrittenWithoutOne) {
    // Replaces the fixture's hints. The order matters: the obstacle pop-up reads the first entry,
    // and the tips pop-up below reads the second.
    UseHints({Hint("Cones", "Dodge the cones ahead", "cones", "#E8402A"),
              Hint("Plain", "Nothing to highlight here", "")});
    HintPopupForm* form = OpenPopup(UIFormType::ObstaclePopupForm());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->Title()->GetText(), "Cones");
    EXPECT_EQ(form->Content()->GetText(), "Dodge the <color=#E8402A>cones</color> ahead");
    EXPECT_TRUE(form->Content()->RichText());
    UIUtility::CloseForm(UIFormType::ObstaclePopupForm());

    // Stopped time makes the tips pop-up pick the second hint, whose empty highlight must leave
    // the content without tags.
    engine::Time::SetTimeScale(0.0f);
    form = OpenPopup(UIFormType::TipsPopupForm());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->Content()->GetText(), "Nothing to highlight here");
}

// Tips fade on real time, so they advance even at scale 0, while the other two follow game time.
// At scale 0.5 one second of game time takes 1 / 0.5 = 2 real seconds, hence the factor in the
// table.
TEST_F(HintPopupFormTest, TheTapLineFollowsAfterThreeSecondsOnItsPopupsClock) {
    struct Case {
        const char* name;
        int formType;
        float timeScale;
        // Real seconds per second of the clock the pop-up's fades run on.
        float realPerClockSecond;
    };
    const Case cases[] = {
        {"tips on real time, time stopped", UIFormType::TipsPopupForm(), 0.0f, 1.0f},
        {"tips on real time, slow motion", UIFormType::TipsPopupForm(), 0.25f, 1.0f},
        {"tutorial on game time", UIFormType::TutorialPopupForm(), 0.5f, 2.0f},
        {"obstacle on game time", UIFormType::ObstaclePopupForm(), 0.5f, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Time::SetTimeScale(c.timeScale);
        HintPopupForm* form = OpenPopup(c.formType);
        ASSERT_NE(form, nullptr);
        engine::CanvasGroup* content = form->ContentCanvasGroup();
        engine::CanvasGroup* tap = form->TapToContinueCanvasGroup();
        ASSERT_NE(content, nullptr);
        ASSERT_NE(tap, nullptr);
        EXPECT_LT(content->Alpha(), 1.0f);
        EXPECT_EQ(tap->Alpha(), 0.0f);

        int elapsedFrames = 0;
        // Takes a point in time since opening, not a duration: it converts to an absolute frame at
        // 60 frames a second and runs just the difference. With factor 2, 0.35 is frame 42 and 2.9
        // is frame 348, so the second call runs 306 frames. Calls must go forward in time.
        const auto runUntil = [&](float clockSeconds) {
            const int frame = static_cast<int>(clockSeconds * c.realPerClockSecond * 60.0f);
            RunFrames(frame - elapsedFrames);
            elapsedFrames = frame;
        };
        runUntil(0.35f);
        EXPECT_FLOAT_EQ(content->Alpha(), 1.0f);
        EXPECT_EQ(tap->Alpha(), 0.0f);
        // These samples bracket the tap line's fade: still hidden just before three seconds,
        // partly visible at 3.15 and full by 3.4.
        runUntil(2.9f);
        EXPECT_EQ(tap->Alpha(), 0.0f);
        runUntil(3.15f);
        EXPECT_GT(tap->Alpha(), 0.0f);
        EXPECT_LT(tap->Alpha(), 1.0f);
        runUntil(3.4f);
        EXPECT_FLOAT_EQ(tap->Alpha(), 1.0f);
        UIUtility::CloseForm(c.formType);
    }
}

TEST_F(HintPopupFormTest, ATapAnywhereClosesThePopupAlsoBeforeTheTapLineShows) {
    // The points include the centre and spots close to two opposite corners, so a tap area smaller
    // than the screen would fail.
    const std::vector<engine::Vector2> points = {
        ScreenCentre(), {5.0f, 5.0f}, {1075.0f, 1915.0f}, {540.0f, 200.0f}};
    for (const int formType : {UIFormType::TipsPopupForm(), UIFormType::TutorialPopupForm(),
                               UIFormType::ObstaclePopupForm()}) {
        for (const engine::Vector2 point : points) {
            SCOPED_TRACE(std::to_string(formType) + " at " + std::to_string(point.x) + ", " +
                         std::to_string(point.y));
            HintPopupForm* form = OpenPopup(formType);
            ASSERT_NE(form, nullptr);
            // Confirms that the tap comes before the line appears; otherwise the test would not
            // cover an early tap.
            ASSERT_EQ(form->TapToContinueCanvasGroup()->Alpha(), 0.0f);
            // Drops what opening the pop-up recorded, so the list compared below holds just the
            // one close event.
            events.clear();
            Tap(point);
            EXPECT_FALSE(UIUtility::IsFormOpenedOrOpening(formType));
            EXPECT_EQ(events, std::vector<std::string>{Closed(formType)});
        }
    }
}

TEST_F(HintPopupFormTest, PressingAndHoldingDoesNotCloseUntilTheFingerLifts) {
    HintPopupForm* form = OpenPopup(UIFormType::TipsPopupForm());
    ASSERT_NE(form, nullptr);
    // Press and release are sent separately, with the same pointer id, so the 30 frames between
    // them (half a second) count as a hold.
    engine::EventSystem::Instance().PointerDown(0, ScreenCentre());
    RunInputFrame();
    RunFrames(30);
    EXPECT_TRUE(UIUtility::IsFormOpened(UIFormType::TipsPopupForm()));
    engine::EventSystem::Instance().PointerUp(0, ScreenCentre());
    RunInputFrame();
    EXPECT_FALSE(UIUtility::IsFormOpened(UIFormType::TipsPopupForm()));
}

TEST_F(HintPopupFormTest, ReopeningPicksTheHintAgainAndFadesInAgain) {
    HintPopupForm* form = OpenPopup(UIFormType::TipsPopupForm());
    ASSERT_NE(form, nullptr);
    // 240 frames are four seconds, enough for the tap line to finish its fade, so the zero alpha
    // after reopening proves a reset.
    RunFrames(240);
    ASSERT_FLOAT_EQ(form->TapToContinueCanvasGroup()->Alpha(), 1.0f);
    Tap(ScreenCentre());

    UseHints({Hint("next level", "Another tip")});
    HintPopupForm* again = OpenPopup(UIFormType::TipsPopupForm());
    // The same form object comes back, so its old texts and alphas would remain if opening did not
    // set them anew.
    ASSERT_EQ(again, form);
    EXPECT_EQ(again->Title()->GetText(), "next level");
    EXPECT_EQ(again->Content()->GetText(), "Another tip");
    EXPECT_LT(again->ContentCanvasGroup()->Alpha(), 1.0f);
    EXPECT_EQ(again->TapToContinueCanvasGroup()->Alpha(), 0.0f);
}

TEST_F(HintPopupFormTest, WithoutItsHintThePopupShowsNoTextAndStillClosesOnATap) {
    UseHints({Hint("only", "One hint")});
    engine::ScopedLogCapture log;
    // Stopped time asks for the second hint, but the level has one. The index becomes -1 and both
    // texts are empty.
    engine::Time::SetTimeScale(0.0f);
    HintPopupForm* form = OpenPopup(UIFormType::TipsPopupForm());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->ShownHintIndex(), -1);
    EXPECT_EQ(form->Title()->GetText(), "");
    EXPECT_EQ(form->Content()->GetText(), "");
    // The log counts hints from 1, so the missing index 1 is named as hint 2.
    EXPECT_NE(log.Text().find("level 1 has no hint 2"), std::string::npos) << log.Text();
    Tap(ScreenCentre());
    EXPECT_FALSE(UIUtility::IsFormOpened(UIFormType::TipsPopupForm()));
}

}  // namespace
}  // namespace game::testing
