/*
 * Feeds pointer input to the EventSystem and checks which object is hit and which handlers run, in
 * what order. PointerDown, PointerMove and PointerUp only queue input; Process, which Tap also
 * runs, works through the queue and calls the handlers. Recorder components write a line such as
 * "Button.Down" into the shared journal, so a test compares the whole sequence and clears the
 * journal between steps. Raycasts answer at once and need no pass.
 */
#include "engine/ui/EventSystem.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace engine {
namespace {

using Lines = std::vector<std::string>;
using testing::PointerRecorder;

class EventSystemTest : public testing::UiTest {
protected:
    PointerRecorder* Record(GameObject* object) {
        return object->AddComponent<PointerRecorder>(journal);
    }

    // A miss gives a result whose gameObject is null, so callers can compare with nullptr.
    static GameObject* HitAt(const Vector2& point) {
        return EventSystem::Raycast(point).gameObject;
    }

    EventSystem& events = EventSystem::Instance();
    Lines journal;
};

TEST_F(EventSystemTest, TheHighestSortingOrderWinsWhateverTheCreationOrder) {
    GameObject* first = MakeBox(MakeCanvas("First", 10), "FirstBox", Rect(0, 0, 100, 100));
    GameObject* secondCanvas = MakeCanvas("Second", 5);
    GameObject* second = MakeBox(secondCanvas, "SecondBox", Rect(50, 50, 100, 100));
    // Both boxes cover (75, 75). The canvas made first has the higher order, so going by creation
    // alone would pick the wrong box.
    EXPECT_EQ(HitAt(Vector2(75, 75)), first);
    EXPECT_EQ(HitAt(Vector2(125, 125)), second);

    secondCanvas->GetComponent<Canvas>()->SetSortingOrder(20);
    EXPECT_EQ(HitAt(Vector2(75, 75)), second);
    std::vector<RaycastResult> all;
    EventSystem::RaycastAll(Vector2(75, 75), all);
    ASSERT_EQ(all.size(), 2u);
    // Results run from the topmost hit downwards, so the canvas just raised to 20 comes first.
    EXPECT_EQ(all[0].sortingOrder, 20);
    EXPECT_EQ(all[1].gameObject, first);
}

TEST_F(EventSystemTest, LaterSiblingsAndChildrenLieOnTop) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* back = MakeBox(canvas, "Back", Rect(0, 0, 200, 200));
    GameObject* front = MakeBox(canvas, "Front", Rect(0, 0, 100, 100));
    GameObject* badge = MakeBox(back, "Badge", Rect(150, 150, 20, 20));
    EXPECT_EQ(HitAt(Vector2(50, 50)), front);
    // Badge lies over its parent Back, and Front ends at 100, so it does not reach this point.
    EXPECT_EQ(HitAt(Vector2(160, 160)), badge);
    EXPECT_EQ(HitAt(Vector2(180, 50)), back);
    EXPECT_EQ(HitAt(Vector2(300, 300)), nullptr);

    front->GetTransform().SetAsFirstSibling();
    // As first sibling Front is drawn before Back, which now covers it.
    EXPECT_EQ(HitAt(Vector2(50, 50)), back);
    // A root made later draws later at the same sorting order.
    GameObject* later = MakeBox(MakeCanvas("Later"), "LaterBox", Rect(0, 0, 10, 10));
    EXPECT_EQ(HitAt(Vector2(5, 5)), later);
}

TEST_F(EventSystemTest, SkipsWhatCannotBeHit) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* back = MakeBox(canvas, "Back", Rect(0, 0, 100, 100));
    GameObject* front = MakeBox(canvas, "Front", Rect(0, 0, 100, 100));
    auto* group = front->AddComponent<CanvasGroup>();
    auto* graphic = front->GetComponent<Graphic>();

    struct Blocker {
        const char* name;
        std::function<void(bool)> apply;
    };
    const Blocker blockers[] = {
        {"not a raycast target", [&](bool on) { graphic->SetRaycastTarget(!on); }},
        {"a group that lets raycasts through", [&](bool on) { group->SetBlocksRaycasts(!on); }},
        {"a disabled graphic", [&](bool on) { graphic->SetEnabled(!on); }},
        {"an inactive object", [&](bool on) { front->SetActive(!on); }},
    };
    for (const Blocker& b : blockers) {
        SCOPED_TRACE(b.name);
        // Checked before each blocker is applied, so one that was not fully undone stops the test
        // here instead of spoiling the next case.
        ASSERT_EQ(HitAt(Vector2(50, 50)), front);
        b.apply(true);
        EXPECT_EQ(HitAt(Vector2(50, 50)), back);
        b.apply(false);
    }
    // A transparent graphic still catches pointers.
    group->SetAlpha(0.0f);
    graphic->SetColor(Color::Clear());
    EXPECT_EQ(HitAt(Vector2(50, 50)), front);
}

TEST_F(EventSystemTest, OverlayCanvasesLieAboveCameraCanvases) {
    GameObject* overlay = MakeBox(MakeCanvas("Overlay", 0), "OverlayBox", Rect(0, 0, 10, 10));
    MakeBox(MakeCanvas("Camera", 5000, CanvasRenderMode::ScreenSpaceCamera), "CameraBox",
            Rect(0, 0, 10, 10));
    EXPECT_EQ(HitAt(Vector2(5, 5)), overlay);
}

TEST_F(EventSystemTest, DownAndUpOnOneObjectIsAClick) {
    GameObject* button = MakeBox(MakeCanvas("Canvas"), "Button", Rect(0, 0, 100, 100));
    PointerRecorder* recorder = Record(button);
    events.PointerDown(3, Vector2(10, 10));
    events.PointerMove(3, Vector2(14, 10));  // within the threshold
    events.PointerUp(3, Vector2(14, 10));
    EXPECT_TRUE(journal.empty());  // nothing happens before the Input phase
    events.Process();
    // Enter comes before Down, and Exit follows the click because a released pointer no longer
    // counts as being over anything.
    EXPECT_EQ(journal, (Lines{"Button.Enter", "Button.Down", "Button.PotentialDrag", "Button.Up",
                              "Button.Click", "Button.Exit"}));
    EXPECT_EQ(recorder->last.pointerId, 3);
    // The press position stays where the pointer went down, while the position follows it to the
    // release.
    EXPECT_EQ(recorder->last.pressPosition, Vector2(10, 10));
    EXPECT_EQ(recorder->last.position, Vector2(14, 10));
}

TEST_F(EventSystemTest, MovingPastTheThresholdDragsInsteadOfClicking) {
    GameObject* pad = MakeBox(MakeCanvas("Canvas"), "Pad", Rect(0, 0, 500, 500));
    PointerRecorder* recorder = Record(pad);
    events.PointerDown(0, Vector2(100, 100));
    // 9 pixels from the press, one short of the threshold of 10.
    events.PointerMove(0, Vector2(109, 100));
    events.Process();
    EXPECT_FALSE(recorder->last.dragging);
    journal.clear();

    // Exactly 10 pixels from the press: reaching the threshold is enough. This move yields both
    // BeginDrag and the first Drag.
    events.PointerMove(0, Vector2(110, 100));
    events.PointerMove(0, Vector2(130, 120));
    events.Process();
    EXPECT_EQ(journal, (Lines{"Pad.BeginDrag", "Pad.Drag", "Pad.Drag"}));
    // The delta is measured from the previous move, not from the press: (130, 120) - (110, 100) =
    // (20, 20).
    EXPECT_EQ(recorder->last.delta, Vector2(20, 20));
    journal.clear();

    events.PointerUp(0, Vector2(130, 120));
    events.Process();
    // A drag ends with Drop on the object under the pointer and then EndDrag. Click is missing
    // although the pointer is released over the object it pressed.
    EXPECT_EQ(journal, (Lines{"Pad.Up", "Pad.Drop", "Pad.EndDrag", "Pad.Exit"}));
}

TEST_F(EventSystemTest, AReleaseFarAwayStillDragsToIt) {
    GameObject* pad = MakeBox(MakeCanvas("Canvas"), "Pad", Rect(0, 0, 500, 500));
    Record(pad);
    events.PointerDown(0, Vector2(100, 100));
    // No move is queued, yet the release lies 200 pixels from the press. It is treated as a move
    // to that point first, so BeginDrag and Drag come before Up.
    events.PointerUp(0, Vector2(300, 100));
    events.Process();
    EXPECT_EQ(journal, (Lines{"Pad.Enter", "Pad.Down", "Pad.PotentialDrag", "Pad.BeginDrag",
                              "Pad.Drag", "Pad.Up", "Pad.Drop", "Pad.EndDrag", "Pad.Exit"}));
}

TEST_F(EventSystemTest, TheThresholdIsInPointsOfTheDisplay) {
    EXPECT_FLOAT_EQ(events.PixelDragThreshold(), 10.0f);
    Screen::SetDpi(480.0f);
    // Tripling the threshold in pixels keeps the distance the finger must travel the same on a
    // denser display.
    EXPECT_FLOAT_EQ(events.PixelDragThreshold(), 30.0f);

    GameObject* pad = MakeBox(MakeCanvas("Canvas"), "Pad", Rect(0, 0, 500, 500));
    PointerRecorder* recorder = Record(pad);
    events.PointerDown(0, Vector2(100, 100));
    // 20 pixels would start a drag at the threshold of 10, but not at 30.
    events.PointerMove(0, Vector2(120, 100));
    events.Process();
    EXPECT_FALSE(recorder->last.dragging);

    // A handler may ask to drag from the very first move.
    recorder->dragFromFirstMove = true;
    // Ends the press still held from above, so that the next one starts afresh. Its move of a
    // single pixel then drags, far below the threshold of 30.
    events.PointerUp(0, Vector2(120, 100));
    events.PointerDown(0, Vector2(100, 100));
    events.PointerMove(0, Vector2(101, 100));
    events.Process();
    EXPECT_TRUE(recorder->last.dragging);
}

TEST_F(EventSystemTest, ClicksWhenReleasedOverThePressedObject) {
    GameObject* canvas = MakeCanvas("Canvas");
    MakeBox(canvas, "A", Rect(0, 0, 100, 100))->AddComponent<testing::ClickRecorder>(journal);
    MakeBox(canvas, "B", Rect(1000, 0, 50, 50))->AddComponent<testing::ClickRecorder>(journal);
    events.PointerDown(0, Vector2(50, 50));
    // A took the press but B lies under the release, so neither of them gets a click.
    events.PointerUp(0, Vector2(1010, 10));
    events.Process();
    EXPECT_TRUE(journal.empty());

    // With nothing to drag, wandering off and coming back is still a click.
    events.PointerDown(0, Vector2(50, 50));
    // The move is far beyond the threshold, but a ClickRecorder handles no drags. No drag starts,
    // and the press stays with A until the pointer returns.
    events.PointerMove(0, Vector2(1010, 10));
    events.PointerMove(0, Vector2(60, 60));
    events.PointerUp(0, Vector2(60, 60));
    events.Process();
    EXPECT_EQ(journal, (Lines{"A.Click"}));
}

TEST_F(EventSystemTest, RoutesToTheNearestHandlerUpTheHierarchy) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* card = MakeBox(canvas, "Card", Rect(0, 0, 300, 300));
    GameObject* slot = MakeBox(card, "Slot", Rect(0, 0, 200, 200));
    GameObject* icon = MakeBox(slot, "Icon", Rect(0, 0, 100, 100));
    Record(card);
    slot->AddComponent<testing::ClickRecorder>(journal);
    events.PointerDown(0, Vector2(50, 50));
    events.Process();
    // The icon handles nothing; the card is the nearest pointer-down handler.
    EXPECT_EQ(journal, (Lines{"Card.Enter", "Card.Down", "Card.PotentialDrag"}));
    // pointerPress is the object whose handler took the press, rawPointerPress the one actually
    // hit. Here they differ, because the press climbed from Icon past Slot to Card.
    EXPECT_EQ(events.GetPointerData(0)->pointerPress, card);
    EXPECT_EQ(events.GetPointerData(0)->rawPointerPress, icon);
    journal.clear();

    // The slot is the nearest click handler, not the card that took the press: no click.
    events.PointerUp(0, Vector2(50, 50));
    events.Process();
    // A click needs the click handler found at the release to be the object that took the press;
    // here that is Slot against Card.
    EXPECT_EQ(journal, (Lines{"Card.Up", "Card.Exit"}));
    journal.clear();

    // With no pointer-down handler in the way the click handler takes the press itself, and a
    // release anywhere over its children clicks it.
    card->GetComponent<PointerRecorder>()->SetEnabled(false);
    events.PointerDown(0, Vector2(50, 50));
    // The press hits Icon, but (150, 150) lies outside it and hits Slot itself. Both lead to Slot
    // as click handler, so it counts as one click.
    events.PointerUp(0, Vector2(150, 150));
    events.Process();
    EXPECT_EQ(journal, (Lines{"Slot.Click"}));
}

TEST_F(EventSystemTest, ADragTakesThePressFromTheObjectUnderIt) {
    GameObject* list = MakeBox(MakeCanvas("Canvas"), "List", Rect(0, 0, 500, 500));
    GameObject* row = MakeBox(list, "Row", Rect(0, 0, 500, 100));
    // The list handles only drags and the row below handles only presses, so one pointer has its
    // press and its drag on two different objects.
    struct DragOnly : Behaviour, IBeginDragHandler, IDragHandler, IEndDragHandler {
        explicit DragOnly(Lines& j) : journal(&j) {}
        void OnBeginDrag(PointerEventData&) override { journal->push_back("List.BeginDrag"); }
        void OnDrag(PointerEventData&) override { journal->push_back("List.Drag"); }
        void OnEndDrag(PointerEventData&) override { journal->push_back("List.EndDrag"); }
        Lines* journal;
    };
    list->AddComponent<DragOnly>(journal);
    struct PressOnly : Behaviour, IPointerDownHandler, IPointerUpHandler, IPointerClickHandler {
        explicit PressOnly(Lines& j) : journal(&j) {}
        void OnPointerDown(PointerEventData&) override { journal->push_back("Row.Down"); }
        void OnPointerUp(PointerEventData&) override { journal->push_back("Row.Up"); }
        void OnPointerClick(PointerEventData&) override { journal->push_back("Row.Click"); }
        Lines* journal;
    };
    row->AddComponent<PressOnly>(journal);

    events.PointerDown(0, Vector2(50, 50));
    events.PointerMove(0, Vector2(50, 80));
    events.PointerMove(0, Vector2(50, 90));
    events.PointerUp(0, Vector2(50, 50));
    events.Process();
    // The first move is 30 pixels from the press, so List begins to drag and Row gets its Up at
    // once, since it has lost the press. The two moves give a Drag each, and the release at (50,
    // 50), away from the last move, gives the third. Row gets no click although the pointer ends
    // where it was pressed.
    EXPECT_EQ(journal, (Lines{"Row.Down", "List.BeginDrag", "Row.Up", "List.Drag", "List.Drag",
                              "List.Drag", "List.EndDrag"}));
}

TEST_F(EventSystemTest, TracksEachPointerOnItsOwn) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* left = MakeBox(canvas, "Left", Rect(0, 0, 100, 100));
    GameObject* right = MakeBox(canvas, "Right", Rect(500, 0, 100, 100));
    left->AddComponent<testing::ClickRecorder>(journal);
    right->AddComponent<testing::ClickRecorder>(journal);

    events.PointerDown(0, Vector2(50, 50));
    events.PointerDown(1, Vector2(550, 50));
    events.PointerMove(2, Vector2(300, 300));  // hovering over nothing
    events.Process();
    EXPECT_TRUE(events.IsPointerDown(0));
    EXPECT_TRUE(events.IsPointerOverGameObject(0));
    EXPECT_TRUE(events.IsPointerOverGameObject(1));
    EXPECT_FALSE(events.IsPointerOverGameObject(2));
    EXPECT_FALSE(events.IsPointerOverGameObject(7));
    // Pointer 7 has sent no input, so it has no data; callers must expect null for an unknown id.
    EXPECT_EQ(events.GetPointerData(7), nullptr);

    events.PointerUp(1, Vector2(550, 50));
    events.Process();
    EXPECT_EQ(journal, (Lines{"Right.Click"}));
    // Without an id the question covers all pointers, and pointer 0 is still held over Left.
    EXPECT_TRUE(events.IsPointerOverGameObject());
    events.PointerUp(0, Vector2(50, 50));
    events.Process();
    EXPECT_EQ(journal, (Lines{"Right.Click", "Left.Click"}));
    EXPECT_FALSE(events.IsPointerOverGameObject(0));
    EXPECT_FALSE(events.IsPointerOverGameObject());
}

TEST_F(EventSystemTest, EnterAndExitFollowThePointerAcrossTheHierarchy) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* a = MakeBox(canvas, "A", Rect(0, 0, 100, 100));
    GameObject* b = MakeBox(canvas, "B", Rect(200, 0, 200, 200));
    GameObject* bChild = MakeBox(b, "BChild", Rect(0, 0, 50, 50));
    for (GameObject* o : {a, b, bChild}) {
        Record(o);
    }
    // Boxes are placed relative to their parent, so BChild covers x from 200 to 250 on the screen.
    // (350, 150) therefore hits B alone and (210, 10) hits BChild. B is not left while the pointer
    // is over its child, so it gets one Enter and one Exit.
    events.PointerMove(0, Vector2(50, 50));
    events.PointerMove(0, Vector2(350, 150));
    events.PointerMove(0, Vector2(210, 10));
    events.PointerMove(0, Vector2(350, 150));
    // A release without a press before it still ends the hover, but brings no Up or Click.
    events.PointerUp(0, Vector2(350, 150));
    events.Process();
    EXPECT_EQ(journal,
              (Lines{"A.Enter", "A.Exit", "B.Enter", "BChild.Enter", "BChild.Exit", "B.Exit"}));
}

TEST_F(EventSystemTest, CountsQuickPressesOnOneObject) {
    GameObject* button = MakeBox(MakeCanvas("Canvas"), "Button", Rect(0, 0, 100, 100));
    auto* recorder = button->AddComponent<testing::ClickRecorder>(journal);
    Tap(0, Vector2(50, 50));
    // The clock moves on by 0.1 between the first two taps, which makes them a double click. The
    // gap of 0.5 before the third is too long, so the count starts again at 1.
    Time::BeginFrame(0.1f);
    Tap(0, Vector2(50, 50));
    EXPECT_EQ(recorder->clickCount, 2);
    Time::BeginFrame(0.5f);
    Tap(0, Vector2(50, 50));
    EXPECT_EQ(recorder->clickCount, 1);
}

TEST_F(EventSystemTest, ForgetsObjectsThatWereDestroyed) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* doomed = MakeBox(canvas, "Doomed", Rect(0, 0, 100, 100));
    Record(doomed);
    events.PointerDown(0, Vector2(50, 50));
    events.Process();
    ASSERT_EQ(events.GetPointerData(0)->pointerPress, doomed);
    GameObject::Destroy(doomed);
    // Destroy only marks the object; the flush really removes it, while the pointer is still held
    // down on it.
    World::Instance().FlushDestroyed();
    // Something new may take the freed address; it must not inherit the press.
    GameObject* newcomer = MakeBox(canvas, "Newcomer", Rect(500, 500, 10, 10));
    Record(newcomer);
    journal.clear();

    events.PointerUp(0, Vector2(50, 50));
    events.Process();
    // The release finds no press to finish, so neither Up nor Click nor Exit is sent, not even to
    // Newcomer.
    EXPECT_TRUE(journal.empty());
}

TEST_F(EventSystemTest, AThrowingHandlerIsLoggedAndInputGoesOn) {
    GameObject* canvas = MakeCanvas("Canvas");
    struct Thrower : Behaviour, IPointerDownHandler {
        void OnPointerDown(PointerEventData&) override { throw std::runtime_error("kaput"); }
    };
    MakeBox(canvas, "Faulty", Rect(0, 0, 100, 100))->AddComponent<Thrower>();
    MakeBox(canvas, "Fine", Rect(500, 0, 100, 100))->AddComponent<testing::ClickRecorder>(journal);
    ScopedLogCapture log;
    events.PointerDown(0, Vector2(50, 50));
    events.PointerUp(0, Vector2(50, 50));
    // This Tap also runs the pass for the two inputs queued above, so the throw and the later
    // click happen in the same pass.
    Tap(1, Vector2(550, 50));
    // One throw gives one entry, which names the event and the object. The release that follows on
    // the same object adds none.
    EXPECT_EQ(log.Count(), 1);
    EXPECT_NE(log.Text().find("exception in the PointerDown handler of 'Faulty': kaput"),
              std::string::npos);
    EXPECT_EQ(journal, (Lines{"Fine.Click"}));
}

TEST_F(EventSystemTest, InputQueuedByAHandlerWaitsForTheNextPass) {
    GameObject* button = MakeBox(MakeCanvas("Canvas"), "Button", Rect(0, 0, 100, 100));
    auto* recorder = button->AddComponent<testing::ClickRecorder>(journal);
    struct Requeue : Behaviour, IPointerUpHandler {
        void OnPointerUp(PointerEventData& data) override {
            // This runs in the middle of a pass. If new input joined that pass, a handler that
            // always queued more could keep it from ever ending.
            EventSystem::Instance().PointerDown(9, data.position);
        }
    };
    button->AddComponent<Requeue>();
    Tap(0, Vector2(50, 50));
    // The press of pointer 9 is still queued after the pass that created it; the next Process
    // delivers it.
    EXPECT_EQ(events.QueuedCount(), 1);
    EXPECT_FALSE(events.IsPointerDown(9));
    events.Process();
    EXPECT_TRUE(events.IsPointerDown(9));
    // Pointer 9 is pressed but not released, so the count is still that of the first tap.
    EXPECT_EQ(recorder->clickCount, 1);
}

}  // namespace
}  // namespace engine
