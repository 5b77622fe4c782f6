/*
 * Shared ground for the UI tests: a fixture that gives each test a known screen and a reset world,
 * helpers that build canvases and boxes and tap them, a rect comparison, and two components that
 * record events. The helpers stack up: MakeBox uses MakeChild for the hierarchy and Place for the
 * layout, and Tap drives the event system by hand. The recorders write to a journal owned by the
 * test, so the order of events across several objects can be compared in one list.
 */
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/math/Rect.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine::testing {

// Used for the failure message of RectsNear; std::to_string writes six decimals, enough to show a
// miss at the default tolerance.
inline std::string ToString(const Rect& r) {
    return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width) +
           ", " + std::to_string(r.height) + ")";
}

// Position and size are each compared on their own, and a difference equal to the tolerance still
// passes. A NaN in any field makes its comparison false and so counts as a failure. Returning an
// AssertionResult lets EXPECT_TRUE print both rects.
inline ::testing::AssertionResult RectsNear(const Rect& actual, const Rect& expected,
                                            float tolerance = 1e-3f) {
    if (std::fabs(actual.x - expected.x) <= tolerance &&
        std::fabs(actual.y - expected.y) <= tolerance &&
        std::fabs(actual.width - expected.width) <= tolerance &&
        std::fabs(actual.height - expected.height) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << ToString(actual) << " is not within " << tolerance << " of " << ToString(expected);
}

// A 1080 x 1920 screen at 160 dpi (a drag threshold of 10 px) and a clean world per test.
class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::SetSize(1080, 1920);
        Screen::SetDpi(160.0f);
    }
    // The event system, world, screen and time are shared by the whole process, so anything left
    // in them would show up in the next test. A derived fixture that overrides this has to call
    // it.
    void TearDown() override {
        EventSystem::Instance().Reset();
        World::Instance().Reset();
        Screen::Reset();
        Time::Reset();
    }

    // Without a scaler one canvas unit is one pixel, so rects below it are in screen pixels.
    static GameObject* MakeCanvas(const std::string& name, int sortingOrder = 0,
                                  CanvasRenderMode mode = CanvasRenderMode::ScreenSpaceOverlay) {
        GameObject* object = GameObject::Create(name);
        auto* canvas = object->AddComponent<Canvas>();
        canvas->SetSortingOrder(sortingOrder);
        canvas->SetRenderMode(mode);
        return object;
    }

    // The parent must not be null. The new object gets no RectTransform here, which lets tests put
    // plain objects between rects.
    static GameObject* MakeChild(GameObject* parent, const std::string& name) {
        GameObject* object = GameObject::Create(name);
        object->GetTransform().SetParent(&parent->GetTransform(), false);
        return object;
    }

    // A rect placed by its lower-left corner in its parent's lower-left-corner space.
    static RectTransform& Place(GameObject* object, const Rect& area) {
        RectTransform& rect = RectTransform::GetOrAdd(*object);
        // With both anchors on the parent's lower-left corner the size delta is the whole size,
        // and with the pivot at zero the anchored position is the rect's own corner. Rect(10, 20,
        // 30, 40) thus covers x 10 to 40 and y 20 to 60.
        rect.SetAnchorMin(Vector2(0.0f));
        rect.SetAnchorMax(Vector2(0.0f));
        rect.SetPivot(Vector2(0.0f));
        rect.SetAnchoredPosition(area.Position());
        rect.SetSizeDelta(area.Size());
        return rect;
    }

    // An image covering area of its parent.
    static GameObject* MakeBox(GameObject* parent, const std::string& name, const Rect& area) {
        GameObject* object = MakeChild(parent, name);
        object->AddComponent<Image>();
        Place(object, area);
        return object;
    }

    // Press and release are given at the same point before a single Process call, so the pointer
    // never moves and no drag threshold is passed. The journal can be read as soon as this
    // returns.
    static void Tap(int pointerId, const Vector2& at) {
        EventSystem& events = EventSystem::Instance();
        events.PointerDown(pointerId, at);
        events.PointerUp(pointerId, at);
        events.Process();
    }
};

// Writes "<name>.<kind>" to a shared journal for every pointer event it takes.
class PointerRecorder : public Behaviour,
                        public IPointerEnterHandler,
                        public IPointerExitHandler,
                        public IPointerDownHandler,
                        public IPointerUpHandler,
                        public IPointerClickHandler,
                        public IInitializePotentialDragHandler,
                        public IBeginDragHandler,
                        public IDragHandler,
                        public IEndDragHandler,
                        public IDropHandler {
public:
    // Keeps a pointer to the caller's journal, which must outlive the component.
    explicit PointerRecorder(std::vector<std::string>& journal) : journal_(&journal) {}

    void OnPointerEnter(PointerEventData& data) override { Note("Enter", data); }
    void OnPointerExit(PointerEventData& data) override { Note("Exit", data); }
    void OnPointerDown(PointerEventData& data) override { Note("Down", data); }
    void OnPointerUp(PointerEventData& data) override { Note("Up", data); }
    void OnPointerClick(PointerEventData& data) override { Note("Click", data); }
    // The switch has to be made on the live event data, before any drag begins. Note runs first,
    // so the copy in last still holds the value from before the change.
    void OnInitializePotentialDrag(PointerEventData& data) override {
        Note("PotentialDrag", data);
        if (dragFromFirstMove) {
            data.useDragThreshold = false;
        }
    }
    void OnBeginDrag(PointerEventData& data) override { Note("BeginDrag", data); }
    void OnDrag(PointerEventData& data) override { Note("Drag", data); }
    void OnEndDrag(PointerEventData& data) override { Note("EndDrag", data); }
    void OnDrop(PointerEventData& data) override { Note("Drop", data); }

    bool dragFromFirstMove = false;
    // A copy of the data from the latest event, so it can be looked at after the event is over;
    // the next event overwrites it.
    PointerEventData last;

private:
    // An object named "Panel" that takes a press adds "Panel.Down".
    void Note(const char* kind, const PointerEventData& data) {
        journal_->push_back(GetGameObject().Name() + "." + kind);
        last = data;
    }
    std::vector<std::string>* journal_;
};

// Takes only clicks.
class ClickRecorder : public Behaviour, public IPointerClickHandler {
public:
    // The journal is held by pointer here too and must outlive the component.
    explicit ClickRecorder(std::vector<std::string>& journal) : journal_(&journal) {}
    void OnPointerClick(PointerEventData& data) override {
        journal_->push_back(GetGameObject().Name() + ".Click");
        clickCount = data.clickCount;
    }
    // The count carried by the latest click, not the number of clicks received.
    int clickCount = 0;

private:
    std::vector<std::string>* journal_;
};

}  // namespace engine::testing
