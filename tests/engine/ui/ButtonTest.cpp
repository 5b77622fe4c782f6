/*
 * Taps a Button nested inside a panel and a larger box, and checks when its listeners run and when
 * the tap goes elsewhere. The fixture stacks Behind, Panel and the button so that all of them
 * cover (50, 50). The button's own listener raises clicks, while a click that climbs past it
 * reaches the recorder on Behind and lands in journal. Reading both tells a click that was
 * swallowed from one that was passed on.
 */
#include "engine/ui/Button.h"

#include <gtest/gtest.h>

#include "engine/ui/CanvasGroup.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace engine {
namespace {

class ButtonTest : public testing::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        GameObject* canvas = MakeCanvas("Canvas");
        behind = MakeBox(canvas, "Behind", Rect(0, 0, 500, 500));
        behind->AddComponent<testing::ClickRecorder>(journal);
        panel = MakeBox(behind, "Panel", Rect(0, 0, 200, 200));
        GameObject* object = MakeBox(panel, "Button", Rect(0, 0, 100, 100));
        button = object->AddComponent<Button>();
        button->OnClick().AddListener([this] { ++clicks; });
    }

    GameObject* behind = nullptr;
    GameObject* panel = nullptr;
    Button* button = nullptr;
    std::vector<std::string> journal;
    int clicks = 0;
};

TEST_F(ButtonTest, ClicksWhenInteractable) {
    Tap(0, Vector2(50, 50));
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(journal.empty());
}

TEST_F(ButtonTest, ALockedButtonSwallowsTheClick) {
    struct Lock {
        const char* name;
        std::function<void(bool)> apply;
    };
    // The group sits on the button's parent, so the second lock works only if the button looks up
    // the hierarchy.
    auto* group = panel->AddComponent<CanvasGroup>();
    const Lock locks[] = {
        {"not interactable", [&](bool on) { button->SetInteractable(!on); }},
        {"a group above is not interactable", [&](bool on) { group->SetInteractable(!on); }},
    };
    for (const Lock& lock : locks) {
        SCOPED_TRACE(lock.name);
        lock.apply(true);
        EXPECT_FALSE(button->IsInteractable());
        Tap(0, Vector2(50, 50));
        EXPECT_EQ(clicks, 0);
        EXPECT_TRUE(journal.empty());
        // Each lock is undone before the next, so it is tested alone; clicks is never reset and
        // must stay 0 throughout.
        lock.apply(false);
    }
    Tap(0, Vector2(50, 50));
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, ADisabledButtonLetsTheClickThrough) {
    button->SetEnabled(false);
    Tap(0, Vector2(50, 50));
    EXPECT_EQ(clicks, 0);
    // Unlike a locked button, a disabled one is no handler at all, so the click climbs to Behind.
    EXPECT_EQ(journal, (std::vector<std::string>{"Behind.Click"}));
}

TEST_F(ButtonTest, OnlyTheLeftButtonClicks) {
    EventSystem& events = EventSystem::Instance();
    events.PointerDown(0, Vector2(50, 50), PointerButton::Right);
    events.PointerUp(0, Vector2(50, 50));
    events.Process();
    EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonTest, ListenersComeOffByHandle) {
    int other = 0;
    const int handle = button->OnClick().AddListener([&] { ++other; });
    Tap(0, Vector2(50, 50));
    EXPECT_TRUE(button->OnClick().RemoveListener(handle));
    // A handle is spent once removed, so a second removal reports false.
    EXPECT_FALSE(button->OnClick().RemoveListener(handle));
    Tap(0, Vector2(50, 50));
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(other, 1);
}

}  // namespace
}  // namespace engine
