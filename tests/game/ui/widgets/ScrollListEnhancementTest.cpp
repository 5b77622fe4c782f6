/*
 * Drives a virtual list through refreshes and scrolling, and checks which rows are alive, where
 * they stand and which callbacks ran. Each test builds the list from a JSON template, sets a row
 * count and moves the content rect; the list reacts to the move in the next frame. Rows that drop
 * out go to a pool and are reused, so the number of rows created stays near the number alive. The
 * fixture logs show and hide calls in order, and tests clear that log after the setup they don't
 * want to check.
 */
#include "game/ui/widgets/ScrollListEnhancement.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "game/kernel/GameLogicException.h"
#include "tests/game/ui/widgets/WidgetTestSupport.h"

namespace game::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// A row of the tests' list.
class ScrollTestRow : public engine::Behaviour, public ScrollListEnhancement::IItem {
public:
    engine::RectTransform* RootRectTransform() const override {
        return GetGameObject().GetComponent<engine::RectTransform>();
    }
};

// A viewport of 400 x 1000 over a content rect hanging from its top-left corner; rows of
// 400 x 100 with 5 between them, 10 above the first and 20 below the last.
std::string ListTemplate(const std::string& layout, const std::string& rowComponent) {
    // The row component text is spliced in behind the row's RectTransform, so it has to start with
    // a comma or be empty.
    return R"({"name": "List", "components": [
        {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
         "anchoredPosition": [0, 0], "sizeDelta": [400, 1000]},
        {"type": "ScrollListEnhancement", "itemSize": [400, 100], "layout": ")" +
           layout + R"(",
         "padding": {"left": 8, "top": 10, "right": 12, "bottom": 20}, "space": 5,
         "scrollViewRoot": "@", "scrollContentRoot": "@Content",
         "listTemplateRectTransform": "@Content/Row"}],
        "children": [{"name": "Content", "components": [
            {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
             "sizeDelta": [400, 1000]}],
            "children": [{"name": "Row", "components": [
                {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1],
                 "pivot": [0, 1], "sizeDelta": [400, 100]})" +
           rowComponent + R"(]}]}]})";
}

class ScrollListEnhancementTest : public WidgetFixture {
protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        // Registration has to come before MakeList, because the template names the row component
        // by this string and not by its C++ type name.
        engine::ComponentRegistry::Instance().Register<ScrollTestRow>("ScrollListTestRow");
    }

    ScrollListEnhancement* MakeList(const std::string& layout = "TopToDown",
                                    const std::string& row = R"(, {"type": "ScrollListTestRow"})") {
        engine::GameObject* object = Build("List", ListTemplate(layout, row));
        content = object->GetTransform()
                      .Find("Content")
                      ->GetGameObject()
                      .GetComponent<engine::RectTransform>();
        auto* list = object->GetComponent<ScrollListEnhancement>();
        // The first callback counts rows newly made; the other two record the index passed with
        // each show and hide, so order and index are checked together.
        list->BindCallback([this](ScrollListEnhancement::IItem*) { ++created; },
                           [this](ScrollListEnhancement::IItem*, int index) {
                               events.push_back("show " + std::to_string(index));
                           },
                           [this](ScrollListEnhancement::IItem*, int index) {
                               events.push_back("hide " + std::to_string(index));
                           });
        return list;
    }

    // The indices the visible rows stand at, read back from where the rows were placed.
    std::vector<int> PlacedRows(const ScrollListEnhancement& list) const {
        std::vector<int> rows;
        for (ScrollListEnhancement::IItem* item : list.AllItems()) {
            const float y = -item->RootRectTransform()->AnchoredPosition().y;
            // Undoes the layout: 10 is the top padding, 105 the row height plus the gap, and the
            // added 0.5 rounds to the nearest index. A row at y 430 gives 420 / 105 = 4. This
            // holds for the vertical layout only.
            rows.push_back(static_cast<int>((y - 10.0f) / 105.0f + 0.5f));
        }
        return rows;
    }

    engine::RectTransform* content = nullptr;
    int created = 0;
    std::vector<std::string> events;
};

TEST_F(ScrollListEnhancementTest, TheTemplateIsHiddenAndOneRowHasNoGap) {
    ScrollListEnhancement* list = MakeList();
    EXPECT_FALSE(list->ListTemplateRectTransform()->GetGameObject().ActiveSelf());
    list->RefreshItemCount(1);
    // A gap stands between rows, not after the last one, so a single row gives 130 with no 5
    // added.
    EXPECT_EQ(content->Rect().height, 10.0f + 100.0f + 20.0f);
    EXPECT_EQ(content->Rect().width, 400.0f);
    ASSERT_EQ(list->AllItems().size(), 1u);
    EXPECT_EQ(list->AllItems()[0]->RootRectTransform()->AnchoredPosition(),
              engine::Vector2(8.0f, -10.0f));
    EXPECT_TRUE(list->AllItems()[0]->RootRectTransform()->GetGameObject().ActiveSelf());
    EXPECT_THAT(events, ElementsAre("show 0"));
    EXPECT_EQ(created, 1);
}

TEST_F(ScrollListEnhancementTest, OnlyTheRowsInViewAreAliveAndTheyAreRecycled) {
    ScrollListEnhancement* list = MakeList();
    list->RefreshItemCount(50);
    // Fifty rows have 49 gaps: 10 + 5000 + 245 + 20 = 5275.
    EXPECT_EQ(content->Rect().height, 10.0f + 50 * 100.0f + 49 * 5.0f + 20.0f);
    // 1000 units show rows 0 to 9 and part of row 10.
    EXPECT_EQ(PlacedRows(*list), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(created, 11);

    events.clear();
    // Row 4 spans 430 to 530, so its last 5 units are still below the view's top edge at 525. The
    // expected last index is (1525 - 10) / 105 = 14.4 rounded up, which is 15, although row 15
    // begins at 1585.
    content->SetAnchoredPosition(engine::Vector2(0.0f, 525.0f));
    RunFrame();
    EXPECT_EQ(list->CurrentItemStartIndex(), 4);
    EXPECT_EQ(PlacedRows(*list), (std::vector<int>{4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));
    // Hides come before shows. That order lets rows 11 to 14 take the four objects just released,
    // and row 15 needs a new one.
    EXPECT_THAT(events, ElementsAre("hide 0", "hide 1", "hide 2", "hide 3", "show 11", "show 12",
                                    "show 13", "show 14", "show 15"));
    EXPECT_EQ(created, 12) << "four rows came back from the pool, one is new";

    events.clear();
    content->SetAnchoredPosition(engine::Vector2(0.0f, 0.0f));
    RunFrame();
    EXPECT_EQ(PlacedRows(*list), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    // Scrolling back adds rows at the front one by one, so shows run from 3 down to 0, while the
    // list of live rows stays in index order. Five rows were released and four taken, which leaves
    // one in the pool.
    EXPECT_THAT(events, ElementsAre("hide 11", "hide 12", "hide 13", "hide 14", "hide 15", "show 3",
                                    "show 2", "show 1", "show 0"));
    EXPECT_EQ(created, 12);
    EXPECT_EQ(list->ItemPool().size(), 1u);
}

TEST_F(ScrollListEnhancementTest, AJumpPastEveryRowInViewRebuildsTheView) {
    ScrollListEnhancement* list = MakeList();
    list->RefreshItemCount(50);
    // The first index is (3000 - 10) / 105 = 28.5 rounded down. None of rows 0 to 10 stays alive
    // at this offset, so all eleven are released and used again for 28 to 38.
    content->SetAnchoredPosition(engine::Vector2(0.0f, 3000.0f));
    RunFrame();
    EXPECT_EQ(list->CurrentItemStartIndex(), 28);
    EXPECT_EQ(PlacedRows(*list).front(), 28);
    EXPECT_EQ(PlacedRows(*list).back(), 38);
    content->SetAnchoredPosition(engine::Vector2(0.0f, 0.0f));
    RunFrame();
    EXPECT_EQ(PlacedRows(*list), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(created, 11) << "both jumps reused every row";
}

TEST_F(ScrollListEnhancementTest, NoRowsReleasesEveryRowWithItsIndex) {
    ScrollListEnhancement* list = MakeList();
    list->RefreshItemCount(3);
    content->SetAnchoredPosition(engine::Vector2(0.0f, 0.0f));
    events.clear();
    // Each hide still has to carry the row's own index, and the rows must end up inactive in the
    // pool.
    list->RefreshItemCount(0);
    EXPECT_TRUE(list->AllItems().empty());
    EXPECT_THAT(events, ElementsAre("hide 0", "hide 1", "hide 2"));
    EXPECT_EQ(list->ItemPool().size(), 3u);
    for (ScrollListEnhancement::IItem* item : list->ItemPool()) {
        EXPECT_FALSE(item->RootRectTransform()->GetGameObject().ActiveSelf());
    }
    // A negative count is taken as zero. The content then has the height of its paddings, 10 + 20.
    list->RefreshItemCount(-4);
    EXPECT_EQ(list->ItemCount(), 0);
    EXPECT_EQ(content->Rect().height, 30.0f);
}

TEST_F(ScrollListEnhancementTest, LeftToRightRowsStandSideBySide) {
    ScrollListEnhancement* list = MakeList("LeftToRight");
    list->RefreshItemCount(4);
    EXPECT_EQ(content->Rect().width, 8.0f + 4 * 400.0f + 3 * 5.0f + 12.0f);
    EXPECT_EQ(content->Rect().height, 1000.0f);
    // The 400-wide view shows the first row and the start of the second.
    ASSERT_EQ(list->AllItems().size(), 2u);
    EXPECT_EQ(list->AllItems()[1]->RootRectTransform()->AnchoredPosition(),
              engine::Vector2(8.0f + 405.0f, -10.0f));
    // The content moves left to scroll forward, hence the negative x. The first index is (900 - 8)
    // / 405 = 2.2 rounded down, so rows 2 and 3, the last of the four, remain.
    content->SetAnchoredPosition(engine::Vector2(-900.0f, 0.0f));
    RunFrame();
    EXPECT_EQ(list->CurrentItemStartIndex(), 2);
    EXPECT_EQ(list->AllItems().size(), 2u);
}

TEST_F(ScrollListEnhancementTest, ForcedShowsCountTheVisibleRowsFromZero) {
    ScrollListEnhancement* list = MakeList();
    list->RefreshItemCount(50);
    content->SetAnchoredPosition(engine::Vector2(0.0f, 525.0f));
    RunFrame();
    events.clear();
    // The forced call passes a row's place among the live rows, not its index in the list: rows 4
    // to 15 are reported as 0 to 11. GetVisibleItem counts the same way and gives null outside
    // that range.
    list->ForceCallItemShow();
    ASSERT_EQ(events.size(), 12u);
    EXPECT_EQ(events.front(), "show 0");
    EXPECT_EQ(events.back(), "show 11");
    EXPECT_EQ(list->GetVisibleItem(0), list->AllItems().front());
    EXPECT_EQ(list->GetVisibleItem(11), list->AllItems().back());
    EXPECT_EQ(list->GetVisibleItem(12), nullptr);
    EXPECT_EQ(list->GetVisibleItem(-1), nullptr);
}

TEST_F(ScrollListEnhancementTest, ARowTemplateWithoutTheRowComponentIsRefusedByName) {
    // Building the list without a row component must succeed, as it happens outside the try block.
    // The error comes when the refresh needs its first row.
    ScrollListEnhancement* list = MakeList("TopToDown", "");
    try {
        list->RefreshItemCount(2);
        FAIL() << "a row without IItem was accepted";
    } catch (const GameLogicException& e) {
        EXPECT_STREQ(e.what(), "game object Row have no component: IItem");
    }
}

TEST_F(ScrollListEnhancementTest, AnUnknownLayoutIsRefusedWithItsValue) {
    ScrollListEnhancement* list = MakeList();
    // The setter takes the value without complaint; the refresh that has to use it throws and puts
    // the number in its message.
    list->SetLayout(static_cast<ScrollListEnhancement::Layout>(7));
    try {
        list->RefreshItemCount(2);
        FAIL() << "layout 7 was accepted";
    } catch (const GameLogicException& e) {
        EXPECT_STREQ(e.what(), "不支持的layout 7");
    }
}

}  // namespace
}  // namespace game::testing
