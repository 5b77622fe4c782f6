/*
 * Drives the tutorial node frame by frame inside the running procedure and checks which hint
 * pop-ups open, which guide steps are reported and whether the flow moves on. Each test first sets
 * the game settings, hints and level it needs, and only then enters the node. The table of cases
 * goes through a helper that acts as the player, noting and tapping away each pop-up; the other
 * tests cover the wait for the tap, missing settings and missing hints.
 */
#include "game/level/TutorialNode.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/level/BeforeStartUpgradePropertiesNode.h"
#include "game/procedure/GameProcedure.h"
#include "game/ui/forms/HintPopupForm.h"
#include "tests/game/ui/forms/PopupTestSupport.h"

namespace game {

// It stands outside the unnamed namespace, in the namespace of the step's class, because
// GoogleTest finds printers by the type's namespace. A failed comparison then shows steps as (4,
// 2) instead of raw bytes.
void PrintTo(const ReportEventSystem::GuideStep& step, std::ostream* os) {
    *os << "(" << step.level << ", " << step.step << ")";
}

namespace testing {
namespace {

using GuideStep = ReportEventSystem::GuideStep;

// The form type is kept as a function and called at each use, so the table itself can be a
// compile-time constant. The name is the prefix of the expected texts.
struct HintPopupType {
    const char* name;
    int (*formType)();
};
constexpr HintPopupType kHintPopups[] = {
    {"ObstaclePopupForm", &UIFormType::ObstaclePopupForm},
    {"TipsPopupForm", &UIFormType::TipsPopupForm},
    {"TutorialPopupForm", &UIFormType::TutorialPopupForm},
};

class TutorialNodeTest : public PopupFixture {
protected:
    // Compares the exact type of the running node, so a derived node would not count; no running
    // node counts as having left.
    bool InTutorial() const {
        const ProcedureNodeBase* node = GameProcedure::RunningNode();
        return node != nullptr && typeid(*node) == typeid(TutorialNode);
    }

    // Enters the node and plays it through as a player would: every hint pop-up that opens is
    // noted ("<form>: <title>") and tapped away once it has been up for a second.
    std::vector<std::string> PlayThrough(int maxFrames = 2000) {
        procedure->EnterNodeForTests(std::make_unique<TutorialNode>());
        std::vector<std::string> shown;
        // One counter serves all the forms, which works as long as one pop-up is up at a time.
        int framesUp = 0;
        // The frame limit keeps a node that never finishes from hanging the test; the caller's
        // check of the running node then fails.
        for (int i = 0; i < maxFrames && InTutorial(); ++i) {
            RunFrame();
            for (const HintPopupType& popup : kHintPopups) {
                if (auto* form = UIUtility::GetForm<HintPopupForm>(popup.formType())) {
                    // Zero marks the first frame of a pop-up, so its title is noted once. On the
                    // 60th frame the tap sets the counter back to zero, ready for the next form. A
                    // form still found after its tap would be noted twice, and the exact list
                    // comparison would show it.
                    if (framesUp == 0) {
                        shown.push_back(std::string(popup.name) + ": " + form->Title()->GetText());
                    }
                    if (++framesUp == 60) {
                        Tap(ScreenCentre());
                        framesUp = 0;
                    }
                }
            }
        }
        return shown;
    }
};

// The first numbers and the guide list go into the game settings, the current level picks the
// branch, and the last two lists are what must come out, in order.
struct SequenceCase {
    const char* name;
    int maxLevelCount;
    int barriadesNormalLevel;
    int raceLevel;
    std::vector<int> guideLevel;
    int currentLevel;
    std::vector<std::string> shown;
    std::vector<GuideStep> reports;
};

// The names contain spaces and are not used as test names; printing them is what tells a failing
// case apart from its neighbours.
void PrintTo(const SequenceCase& c, std::ostream* os) {
    *os << c.name;
}

class TutorialNodeSequenceTest : public TutorialNodeTest,
                                 public ::testing::WithParamInterface<SequenceCase> {};

TEST_P(TutorialNodeSequenceTest, ShowsThePopupsOfTheLevelAndReportsItsGuideSteps) {
    const SequenceCase& c = GetParam();
    UseGameSetting({{"maxLevelCount", c.maxLevelCount},
                    {"barriadesNormalLevel", c.barriadesNormalLevel},
                    {"raceLevel", c.raceLevel},
                    {"guideLevel", c.guideLevel}});
    UseHints({Hint("first", "The first hint"), Hint("second", "The second hint")});
    GoToLevel(c.currentLevel);

    EXPECT_EQ(PlayThrough(), c.shown);

    const ProcedureNodeBase* next = GameProcedure::RunningNode();
    ASSERT_NE(next, nullptr);
    // The node must hand over to exactly this type, not merely stop being the tutorial.
    EXPECT_EQ(typeid(*next), typeid(BeforeStartUpgradePropertiesNode));
    EXPECT_EQ(report->GuideReports(), c.reports);
    // Also catches a pop-up that is still opening, which the play-through would not have noted
    // yet.
    for (const HintPopupType& popup : kHintPopups) {
        EXPECT_FALSE(UIUtility::IsFormOpenedOrOpening(popup.formType())) << popup.name;
    }
}

// The fields run: name, level count, obstacle level, race level, guide levels, current level,
// expected pop-ups, expected reports. An ordinary level reports once for each time it is listed,
// so {3, 3} gives two reports, while the race level reports once for {2, 2}.
INSTANTIATE_TEST_SUITE_P(
    Levels, TutorialNodeSequenceTest,
    ::testing::Values(
        SequenceCase{"an ordinary level shows its tip",
                     20,
                     4,
                     2,
                     {1, 2, 4},
                     1,
                     {"TipsPopupForm: first"},
                     {{1, 1}}},
        SequenceCase{"the obstacle level introduces obstacles before its second hint",
                     20,
                     4,
                     2,
                     {1, 2, 4},
                     4,
                     {"ObstaclePopupForm: first", "TipsPopupForm: second"},
                     {{4, 1}, {4, 2}}},
        SequenceCase{"the race level reports once however often it is listed",
                     20,
                     4,
                     2,
                     {2, 2},
                     2,
                     {"TutorialPopupForm: first"},
                     {{2, 1}}},
        SequenceCase{"an ordinary level listed twice reports twice",
                     20,
                     4,
                     2,
                     {3, 3},
                     3,
                     {"TipsPopupForm: first"},
                     {{3, 1}, {3, 1}}},
        SequenceCase{"a level that is no guide level reports nothing",
                     20,
                     4,
                     2,
                     {1, 2, 4},
                     5,
                     {"TipsPopupForm: first"},
                     {}},
        SequenceCase{"the race level outside the guide levels reports nothing",
                     20,
                     4,
                     2,
                     {1},
                     2,
                     {"TutorialPopupForm: first"},
                     {}},
        SequenceCase{"the obstacle branch wins when both levels are one",
                     20,
                     2,
                     2,
                     {2},
                     2,
                     {"ObstaclePopupForm: first", "TipsPopupForm: second"},
                     {{2, 1}, {2, 2}}},
        SequenceCase{"the last level of the first pass still teaches",
                     20,
                     4,
                     2,
                     {20},
                     20,
                     {"TipsPopupForm: first"},
                     {{20, 1}}},
        // After level 20 the content loops back to 5, while the counter goes on to 21.
        SequenceCase{"a later pass shows nothing", 20, 4, 2, {21, 5}, 21, {}, {}},
        SequenceCase{"a later pass of a short list shows nothing", 5, 4, 2, {6}, 6, {}, {}}));

TEST_F(TutorialNodeTest, WaitsForTheTapHoweverLongThePlayerReads) {
    UseHints({Hint("first", "The first hint")});
    procedure->EnterNodeForTests(std::make_unique<TutorialNode>());
    // Ten times as long as the play-through waits before it taps, so a pop-up that closed by
    // itself in that time would be caught.
    RunFrames(600);
    EXPECT_TRUE(InTutorial());
    EXPECT_TRUE(UIUtility::IsFormOpened(UIFormType::TipsPopupForm()));
    // Nothing may be reported while the pop-up is still waiting for its tap.
    EXPECT_TRUE(report->GuideReports().empty());
    Tap(ScreenCentre());
    RunFrames(2);
    EXPECT_FALSE(InTutorial());
}

TEST_F(TutorialNodeTest, WithoutTheGameSettingsTheFlowStopsHere) {
    SettingUtility::SetGameSetting(nullptr);
    // The capture must exist before the node is entered, or a message logged on entry would be
    // missed.
    engine::ScopedLogCapture log;
    procedure->EnterNodeForTests(std::make_unique<TutorialNode>());
    RunFrames(5);
    // Staying in the node is the expected result here: without settings there is no choosing a
    // branch.
    EXPECT_TRUE(InTutorial());
    EXPECT_NE(log.Text().find("GameSetting 没有载入"), std::string::npos) << log.Text();
}

TEST_F(TutorialNodeTest, APopupTheLevelHasNoHintForIsSkippedWithAWarning) {
    struct Case {
        const char* name;
        int currentLevel;
        int hints;
        std::vector<std::string> shown;
        std::vector<GuideStep> reports;
        const char* warning;
    };
    // A missing hint costs only its pop-up: the guide steps are still reported and the flow still
    // moves on. With one hint on the obstacle level, the first pop-up shows, the second is skipped
    // and both steps are reported.
    const Case cases[] = {
        // In level order: the save data's counters only go forward.
        {"an ordinary level without hints",
         1,
         0,
         {},
         {{1, 1}},
         "level 1: Setting/LevelSettings/1.asset has no hint 1 for TipsPopupForm"},
        {"the race level without hints",
         2,
         0,
         {},
         {{2, 1}},
         "level 2: Setting/LevelSettings/2.asset has no hint 1 for TutorialPopupForm"},
        {"the obstacle level without hints",
         4,
         0,
         {},
         {{4, 1}, {4, 2}},
         "level 4: Setting/LevelSettings/4.asset has no hint 1 for ObstaclePopupForm"},
        {"the obstacle level with one hint",
         4,
         1,
         {"ObstaclePopupForm: first"},
         {{4, 1}, {4, 2}},
         "level 4: Setting/LevelSettings/4.asset has no hint 2 for TipsPopupForm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UseGameSetting({{"maxLevelCount", 20},
                        {"barriadesNormalLevel", 4},
                        {"raceLevel", 2},
                        {"guideLevel", {1, 2, 4}}});
        std::vector<engine::Json> hints = {Hint("first", "The first hint")};
        // Cuts the list down to the case's count: 0 leaves it empty and 1 keeps the hint. A larger
        // count would add null entries.
        hints.resize(static_cast<std::size_t>(c.hints));
        UseHints(hints);
        GoToLevel(c.currentLevel);
        // All cases share one fixture, so reports pile up: the four cases start at 0, 1, 2 and 4.
        // Only those added after this point belong to the current case.
        const std::size_t reportsBefore = report->GuideReports().size();

        // A new capture for each case, so a warning from an earlier one cannot satisfy the check
        // below.
        engine::ScopedLogCapture log;
        EXPECT_EQ(PlayThrough(), c.shown);
        EXPECT_FALSE(InTutorial());
        const std::vector<GuideStep> reports(
            report->GuideReports().begin() + static_cast<std::ptrdiff_t>(reportsBefore),
            report->GuideReports().end());
        EXPECT_EQ(reports, c.reports);
        EXPECT_NE(log.Text().find(c.warning), std::string::npos) << log.Text();
    }
}

}  // namespace
}  // namespace testing
}  // namespace game
