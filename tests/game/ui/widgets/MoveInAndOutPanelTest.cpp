/*
 * Checks the panel that slides between a marker inside the screen and one outside it, with a
 * callback on arrival. The fixture builds the panel and its two markers from JSON, with half a
 * second for moving in and a quarter for moving out. The tests start moves, step frames of a
 * sixtieth of a second and compare the anchored position, the moving flag and the callback counts.
 * Moves follow the scaled game clock, so tests that change the time scale rely on the tear-down to
 * restore it.
 */
#include "game/ui/widgets/MoveInAndOutPanel.h"

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/tween/Ease.h"
#include "tests/game/ui/widgets/WidgetTestSupport.h"

namespace game::testing {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A panel that hides 1000 units below its place; the markers sit beside it, so they stay
// where the layout put them while it moves.
class MoveInAndOutPanelTest : public WidgetFixture {
protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        // Panel and markers share anchors and pivot, so a finished move leaves the panel with
        // exactly the marker's anchored position. The panel itself starts at (300, 300), away from
        // both markers, so a test can tell whether a move jumps first or sets out from where the
        // panel is.
        engine::GameObject* form = Build("Sliding", R"({"name": "Form", "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
             "sizeDelta": [0, 0]}],
            "children": [
              {"name": "In", "components": [{"type": "RectTransform", "anchorMin": [0.5, 0],
               "anchorMax": [0.5, 0], "pivot": [0.5, 0], "anchoredPosition": [0, 60],
               "sizeDelta": [10, 10]}]},
              {"name": "Out", "components": [{"type": "RectTransform", "anchorMin": [0.5, 0],
               "anchorMax": [0.5, 0], "pivot": [0.5, 0], "anchoredPosition": [0, -940],
               "sizeDelta": [10, 10]}]},
              {"name": "Panel", "components": [
                {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0],
                 "pivot": [0.5, 0], "anchoredPosition": [300, 300], "sizeDelta": [1000, 400]},
                {"type": "MoveInAndOutPanel", "rootTransform": "@Panel", "insidePoint": "@In",
                 "outsidePoint": "@Out", "moveInTime": 0.5, "moveOutTime": 0.25}]}]})");
        panelObject = &form->GetTransform().Find("Panel")->GetGameObject();
        panel = panelObject->GetComponent<MoveInAndOutPanel>();
        root = panelObject->GetComponent<engine::RectTransform>();
    }
    void TearDown() override {
        engine::Time::SetTimeScale(1.0f);
        WidgetFixture::TearDown();
    }

    engine::GameObject* panelObject = nullptr;
    MoveInAndOutPanel* panel = nullptr;
    engine::RectTransform* root = nullptr;
};

TEST_F(MoveInAndOutPanelTest, TheContentSetsTheTimesAndTheEasesDefaultToCubic) {
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->MoveInTime(), 0.5f);
    EXPECT_EQ(panel->MoveOutTime(), 0.25f);
    // The JSON names no eases, so these are the component's own defaults.
    EXPECT_EQ(panel->MoveInEaseType(), engine::Ease::OutCubic);
    EXPECT_EQ(panel->MoveOutEaseType(), engine::Ease::InCubic);
    EXPECT_FALSE(panel->IsMoving());
}

TEST_F(MoveInAndOutPanelTest, MoveInStartsOutsideAndArrivesInsideOnTime) {
    int arrivals = 0;
    panel->MoveIn([&] { ++arrivals; });
    EXPECT_TRUE(panel->IsMoving());
    // The jump to the outside marker happens within the call, before any frame has run.
    EXPECT_EQ(root->AnchoredPosition(), engine::Vector2(0.0f, -940.0f));
    RunFrames(15);
    // Half-way through the time the out-cubic move has done seven eighths of the way.
    EXPECT_NEAR(root->AnchoredPosition().y, -940.0f + 1000.0f * 0.875f, 1.0f);
    EXPECT_EQ(arrivals, 0);
    RunFrames(15);
    EXPECT_EQ(arrivals, 1);
    EXPECT_FALSE(panel->IsMoving());
    EXPECT_EQ(root->AnchoredPosition(), engine::Vector2(0.0f, 60.0f));
}

TEST_F(MoveInAndOutPanelTest, MoveOutLeavesFromWhereThePanelIs) {
    int departures = 0;
    panel->MoveOut([&] { ++departures; });
    // Unlike moving in, moving out does not jump: the panel is still at its layout position after
    // the call.
    EXPECT_EQ(root->AnchoredPosition(), engine::Vector2(300.0f, 300.0f));
    // The move takes 0.25 s, or 15 frames. Checking after 14 and again after 16 keeps the test
    // clear of rounding on the exact frame.
    RunFrames(14);
    EXPECT_EQ(departures, 0);
    EXPECT_GT(root->AnchoredPosition().y, -940.0f);
    RunFrames(2);
    EXPECT_EQ(departures, 1);
    EXPECT_EQ(root->AnchoredPosition(), engine::Vector2(0.0f, -940.0f));
}

TEST_F(MoveInAndOutPanelTest, ANewMoveDropsTheOneUnderWay) {
    int arrivals = 0;
    int departures = 0;
    panel->MoveIn([&] { ++arrivals; });
    RunFrames(10);
    panel->MoveOut([&] { ++departures; });
    // One second is longer than either move, so an arrival from the dropped move would have been
    // counted by now.
    RunFrames(60);
    EXPECT_EQ(arrivals, 0);
    EXPECT_EQ(departures, 1);
    EXPECT_EQ(root->AnchoredPosition(), engine::Vector2(0.0f, -940.0f));
}

TEST_F(MoveInAndOutPanelTest, MovesRunOnGameTime) {
    engine::Time::SetTimeScale(0.0f);
    panel->MoveIn(nullptr);
    // Twice the frames that the move needs on a running clock, yet the panel has not left the
    // outside marker.
    RunFrames(60);
    EXPECT_TRUE(panel->IsMoving());
    EXPECT_EQ(root->AnchoredPosition(), engine::Vector2(0.0f, -940.0f));
    engine::Time::SetTimeScale(1.0f);
    // Half a second is 30 frames; the one extra allows for rounding.
    RunFrames(31);
    EXPECT_FALSE(panel->IsMoving());
}

TEST_F(MoveInAndOutPanelTest, ADisabledPanelIsNotMoving) {
    panel->MoveIn(nullptr);
    panel->SetEnabled(false);
    // No frame runs in between, so the flag has to drop as soon as the component is disabled.
    EXPECT_FALSE(panel->IsMoving());
}

}  // namespace
}  // namespace game::testing
