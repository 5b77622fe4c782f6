/*
 * Checks how the steering screen turns raw pointer input into the player's touch events. The
 * fixture subscribes to the down, drag and up events on the framework's hub and writes each one it
 * receives into a shared list, in order of dispatch. Tests feed pointers into the engine's event
 * system, run a frame so that the hub delivers what the form fired, and compare the list. They
 * also cover the panel size sent with the events and which screens lying above the controls hold
 * touches back.
 */
#include "game/ui/forms/ControlForm.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "game/events/PlayerTouchEvents.h"
#include "game/ui/forms/ControlTutorialForm.h"
#include "game/ui/forms/HintPopupForm.h"
#include "tests/game/ui/forms/PopupTestSupport.h"

namespace game::testing {
namespace {

// What a handler of the player's touch events saw when the hub dispatched the event.
struct SeenTouch {
    // One of "down", "drag" or "up", as given by the handler that made the record.
    std::string kind;
    // Stays -1 when the event came without pointer data, which sets it apart from the ids 0, 1 and
    // 3 used here.
    int pointerId = -1;
    engine::Vector2 position{0.0f, 0.0f};
    engine::Vector2 controlPanelSize{0.0f, 0.0f};
};

class ControlFormTest : public PopupFixture {
protected:
    // The handlers are bound to this fixture and subscribed before the form opens, so an event
    // fired from the opening on would be recorded too.
    void SetUp() override {
        PopupFixture::SetUp();
        using Handler = framework::EventComponent::Handler;
        auto* hub = framework::FrameworkEntry::Get<framework::EventComponent>();
        hub->Subscribe(OnPlayerTouchDownEventArgs::UniqueId(),
                       Handler::Create<&ControlFormTest::OnTouchDown>(this));
        hub->Subscribe(OnPlayerDraggingEventArgs::UniqueId(),
                       Handler::Create<&ControlFormTest::OnDragging>(this));
        hub->Subscribe(OnPlayerTouchUpEventArgs::UniqueId(),
                       Handler::Create<&ControlFormTest::OnTouchUp>(this));
        form = Open<ControlForm>(UIFormType::ControlForm());
        ASSERT_NE(form, nullptr);
    }

    template <typename T>
    void Note(const char* kind, framework::GameEventArgs& e) {
        // The cast is unchecked: T must be the type whose UniqueId the calling handler was
        // subscribed under.
        const auto& args = static_cast<const T&>(e);
        SeenTouch seen;
        seen.kind = kind;
        // Values are copied out during the dispatch, so a record keeps what the handler saw even
        // if the pointer moves on afterwards.
        if (const engine::PointerEventData* pointer = args.PointerEventData()) {
            seen.pointerId = pointer->pointerId;
            seen.position = pointer->position;
        }
        seen.controlPanelSize = args.ControlPanelSize();
        touches.push_back(seen);
    }
    void OnTouchDown(void*, framework::GameEventArgs& e) {
        Note<OnPlayerTouchDownEventArgs>("down", e);
    }
    void OnDragging(void*, framework::GameEventArgs& e) {
        Note<OnPlayerDraggingEventArgs>("drag", e);
    }
    void OnTouchUp(void*, framework::GameEventArgs& e) { Note<OnPlayerTouchUpEventArgs>("up", e); }

    // Flattens the records to strings such as "down 3", so that one comparison covers kind, finger
    // and order.
    std::vector<std::string> Kinds() const {
        std::vector<std::string> kinds;
        for (const SeenTouch& touch : touches) {
            kinds.push_back(touch.kind + " " + std::to_string(touch.pointerId));
        }
        return kinds;
    }

    ControlForm* form = nullptr;
    // Grows over the whole test; a test that checks several cases has to clear it between them.
    std::vector<SeenTouch> touches;
};

TEST_F(ControlFormTest, OpensInTheControlLayerOverTheWholeScreen) {
    EXPECT_EQ(form->Form()->GetUIGroup()->Name(), "2");
    ASSERT_NE(form->TouchRectTransform(), nullptr);
    EXPECT_EQ(form->ControlPanelSize(), engine::Vector2(1080.0f, 1920.0f));
}

// Down, move and up are all handled by a single Process call before the hub dispatches. By then
// the pointer stands at (700, 420), so even the down event, made at (540, 400), reports that
// place.
TEST_F(ControlFormTest, DownDragAndUpFireQueuedInTouchOrder) {
    engine::EventSystem& input = engine::EventSystem::Instance();
    input.PointerDown(3, {540.0f, 400.0f});
    input.PointerMove(3, {700.0f, 420.0f});
    input.PointerUp(3, {700.0f, 420.0f});
    input.Process();
    // Nothing reaches a handler before the hub's dispatch in the framework update.
    EXPECT_TRUE(touches.empty());
    RunFrame();
    EXPECT_EQ(Kinds(), (std::vector<std::string>{"down 3", "drag 3", "up 3"}));
    for (const SeenTouch& touch : touches) {
        SCOPED_TRACE(touch.kind);
        EXPECT_EQ(touch.controlPanelSize, engine::Vector2(1080.0f, 1920.0f));
        // The events carry the pointer's own record, which shows where the finger is now.
        EXPECT_EQ(touch.position, engine::Vector2(700.0f, 420.0f));
    }
}

TEST_F(ControlFormTest, EveryFingerIsAPointerOfItsOwn) {
    engine::EventSystem& input = engine::EventSystem::Instance();
    input.PointerDown(0, {300.0f, 500.0f});
    RunInputFrame();
    input.PointerDown(1, {800.0f, 500.0f});
    RunInputFrame();
    input.PointerMove(1, {850.0f, 500.0f});
    RunInputFrame();
    input.PointerUp(0, {300.0f, 500.0f});
    RunInputFrame();
    // Finger 1 is still held at the end, so there is no "up 1"; lifting finger 0 must not end the
    // other touch.
    EXPECT_EQ(Kinds(), (std::vector<std::string>{"down 0", "down 1", "drag 1", "up 0"}));
    // Index 2 is the drag of finger 1. Each step had an input frame of its own, so its position is
    // the one just moved to.
    EXPECT_EQ(touches[2].position, engine::Vector2(850.0f, 500.0f));
}

TEST_F(ControlFormTest, EveryEventCarriesTheSizeTakenOnInit) {
    // A wider window gives the canvas more width at the sides; the panel size stays the one
    // the steering was tuned against when the form was made.
    engine::Screen::SetSize(1200, 1920);
    // Guards the test itself: if the live rectangle had not changed with the window, the size
    // checks below would pass without proving anything.
    ASSERT_NE(form->TouchRectTransform()->Rect().Size(), form->ControlPanelSize());
    for (const engine::Vector2 point :
         {engine::Vector2(2.0f, 2.0f), engine::Vector2(1198.0f, 1918.0f),
          engine::Vector2(600.0f, 960.0f)}) {
        Tap(point);
    }
    // Three taps, each a down and an up. Two of the points lie 2 pixels from opposite corners, so
    // the touch area must have grown with the window even though the reported size has not.
    ASSERT_EQ(touches.size(), 6u);
    for (const SeenTouch& touch : touches) {
        EXPECT_EQ(touch.controlPanelSize, engine::Vector2(1080.0f, 1920.0f));
    }
}

TEST_F(ControlFormTest, AScreenAboveThatTakesTouchesKeepsThemFromTheControls) {
    struct Case {
        const char* name;
        int formType;
        // True when the screen swallows the tap and closes on it; false when the tap must pass
        // through to the controls.
        bool takesTouches;
    };
    const Case cases[] = {
        {"tips pop-up", UIFormType::TipsPopupForm(), true},
        {"tutorial pop-up", UIFormType::TutorialPopupForm(), true},
        {"obstacle pop-up", UIFormType::ObstaclePopupForm(), true},
        // The steering hint sits over the car while the level waits for exactly this touch.
        {"steering hint", UIFormType::ControlTutorialForm(), false},
    };
    UseHints({Hint("first", "text"), Hint("second", "text")});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(Open<GameUIFormLogic>(c.formType), nullptr);
        // Drops the touches of the case before, so that the comparison at the end sees this case
        // alone.
        touches.clear();
        Tap(ScreenCentre());
        if (c.takesTouches) {
            EXPECT_TRUE(touches.empty());
            // The tap closed the pop-up, so the next touch is the player's again.
            EXPECT_FALSE(UIUtility::IsFormOpened(c.formType));
            Tap(ScreenCentre());
        } else {
            // The tap went through the hint and did not close it, so it is closed by hand before
            // the next case opens its screen.
            UIUtility::CloseForm(c.formType);
        }
        // Both branches end with the events of exactly one tap: the second one for a pop-up, whose
        // first tap left no record, and the first one for the steering hint.
        EXPECT_EQ(Kinds(), (std::vector<std::string>{"down 0", "up 0"}));
    }
}

}  // namespace
}  // namespace game::testing
