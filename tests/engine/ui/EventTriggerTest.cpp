/*
 * Checks which EventTrigger receives a pointer event and what its listeners do with it. Boxes are
 * built on a canvas and tapped through the event system; listeners made by Note append lines to
 * the fixture's journal, which is then compared whole, so both missing and extra calls fail. Two
 * tests also call ExecuteEvents or OnEvent directly, to tell the search for a handler apart from
 * the running of its entries. A test that taps again for a new result clears the journal first.
 */
#include "engine/ui/EventTrigger.h"

#include <gtest/gtest.h>

#include "engine/ui/ExecuteEvents.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace engine {
namespace {

using Lines = std::vector<std::string>;

// Passes the kinds it has no entry for on to the parent's hierarchy, as a game-side forwarder
// would.
class ForwardingTrigger : public EventTrigger {
public:
    // The trigger's own entries get the first chance, and a true result ends the matter there.
    // Otherwise the event goes up and the result says whether some ancestor took it.
    bool OnEvent(EventTriggerType type, PointerEventData& eventData) override {
        if (EventTrigger::OnEvent(type, eventData)) {
            return true;
        }
        // The search has to begin at the parent: ExecuteHierarchy also tries the object it is
        // given, so starting from this one would come straight back into OnEvent. A root object
        // has no parent and reports the event as unhandled.
        const Transform* parent = GetTransform().Parent();
        return parent != nullptr && ExecuteEvents::ExecuteHierarchy(type, &parent->GetGameObject(),
                                                                    eventData) != nullptr;
    }
};

class EventTriggerTest : public testing::UiTest {
protected:
    // The returned callback copies the line but reaches the journal through the fixture, so it
    // must not run after the test has ended. Note("down") run for pointer 4 writes "down@4".
    EventTrigger::Callback Note(const std::string& line) {
        return [this, line](PointerEventData& data) {
            journal.push_back(line + "@" + std::to_string(data.pointerId));
        };
    }
    Lines journal;
};

TEST_F(EventTriggerTest, RunsTheEntriesOfEachKindInOrder) {
    GameObject* panel = MakeBox(MakeCanvas("Canvas"), "Panel", Rect(0, 0, 100, 100));
    auto* trigger = panel->AddComponent<EventTrigger>();
    trigger->AddListener(EventTriggerType::PointerDown, Note("down"));
    trigger->AddListener(EventTriggerType::PointerClick, Note("click 1"));
    trigger->AddListener(EventTriggerType::PointerClick, Note("click 2"));
    EXPECT_TRUE(trigger->HasEntry(EventTriggerType::PointerClick));
    EXPECT_FALSE(trigger->HasEntry(EventTriggerType::Drag));

    // The point lies inside the 100 x 100 panel. One tap gives a down and then a click, and the
    // two click entries run in the order they were added.
    Tap(4, Vector2(50, 50));
    EXPECT_EQ(journal, (Lines{"down@4", "click 1@4", "click 2@4"}));

    trigger->RemoveAllListeners();
    journal.clear();
    Tap(4, Vector2(50, 50));
    EXPECT_TRUE(journal.empty());
}

TEST_F(EventTriggerTest, ACallbackMayClearItsOwnTrigger) {
    GameObject* panel = MakeBox(MakeCanvas("Canvas"), "Panel", Rect(0, 0, 100, 100));
    auto* trigger = panel->AddComponent<EventTrigger>();
    // The list of entries is emptied while the trigger is still running it. The first tap must
    // nevertheless reach the second listener, and the second tap finds nothing left, so each word
    // appears once.
    trigger->AddListener(EventTriggerType::PointerClick, [&](PointerEventData&) {
        trigger->RemoveAllListeners();
        journal.push_back("first");
    });
    trigger->AddListener(EventTriggerType::PointerClick,
                         [&](PointerEventData&) { journal.push_back("second"); });
    Tap(0, Vector2(50, 50));
    Tap(0, Vector2(50, 50));
    EXPECT_EQ(journal, (Lines{"first", "second"}));
}

TEST_F(EventTriggerTest, ATriggerKeepsKindsItHasNoEntryFor) {
    GameObject* parent = MakeBox(MakeCanvas("Canvas"), "Parent", Rect(0, 0, 200, 200));
    parent->AddComponent<EventTrigger>()->AddListener(EventTriggerType::PointerClick,
                                                      Note("parent click"));
    GameObject* child = MakeBox(parent, "Child", Rect(0, 0, 100, 100));
    auto* childTrigger = child->AddComponent<EventTrigger>();
    childTrigger->AddListener(EventTriggerType::PointerDown, Note("child down"));
    // The child is hit and has no click entry, yet the click stops there: having the component
    // makes it the handler, whatever entries it holds.
    Tap(0, Vector2(50, 50));
    EXPECT_EQ(journal, (Lines{"child down@0"}));

    // Disabled, it is no handler at all and the parent gets everything.
    childTrigger->SetEnabled(false);
    journal.clear();
    Tap(0, Vector2(50, 50));
    EXPECT_EQ(journal, (Lines{"parent click@0"}));
}

TEST_F(EventTriggerTest, OnEventLetsASubclassForwardUnhandledKinds) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* grandparent = MakeBox(canvas, "Grandparent", Rect(0, 0, 300, 300));
    auto* top = grandparent->AddComponent<EventTrigger>();
    top->AddListener(EventTriggerType::PointerDown, Note("grandparent down"));
    top->AddListener(EventTriggerType::PointerClick, Note("grandparent click"));
    GameObject* parent = MakeBox(grandparent, "Parent", Rect(0, 0, 200, 200));
    GameObject* child = MakeBox(parent, "Child", Rect(0, 0, 100, 100));
    child->AddComponent<ForwardingTrigger>()->AddListener(EventTriggerType::PointerDown,
                                                          Note("child down"));
    // Down is found in the child's own entries. Click is not, so ForwardingTrigger hands it to the
    // hierarchy above.
    Tap(0, Vector2(50, 50));
    // The child keeps its own down; the click skips the plain parent to the grandparent.
    EXPECT_EQ(journal, (Lines{"child down@0", "grandparent click@0"}));
}

TEST_F(EventTriggerTest, KindsWithoutAnInterfaceReachNobody) {
    GameObject* panel = MakeBox(MakeCanvas("Canvas"), "Panel", Rect(0, 0, 100, 100));
    auto* trigger = panel->AddComponent<EventTrigger>();
    trigger->AddListener(EventTriggerType::Submit, Note("submit"));
    PointerEventData data;
    // Submit has a listener here and still finds no handler, while Drop has none and still finds
    // the panel. The search goes by the kind, not by the entries.
    EXPECT_EQ(ExecuteEvents::ExecuteHierarchy(EventTriggerType::Submit, panel, data), nullptr);
    EXPECT_EQ(ExecuteEvents::ExecuteHierarchy(EventTriggerType::Drop, panel, data), panel);
    // They can still be handed to a trigger directly.
    EXPECT_TRUE(trigger->OnEvent(EventTriggerType::Submit, data));
    EXPECT_EQ(journal, (Lines{"submit@0"}));
}

TEST(EventTriggerTypeTest, EveryKindHasItsContentName) {
    EXPECT_STREQ(EventTriggerTypeName(EventTriggerType::PointerEnter), "PointerEnter");
    EXPECT_STREQ(EventTriggerTypeName(EventTriggerType::InitializePotentialDrag),
                 "InitializePotentialDrag");
    EXPECT_STREQ(EventTriggerTypeName(EventTriggerType::Cancel), "Cancel");
    // The cast relies on the kinds being numbered from 0 without gaps up to the count. A kind that
    // gets "?" for a name fails here.
    for (int i = 0; i < kEventTriggerTypeCount; ++i) {
        EXPECT_STRNE(EventTriggerTypeName(static_cast<EventTriggerType>(i)), "?");
    }
}

}  // namespace
}  // namespace engine
