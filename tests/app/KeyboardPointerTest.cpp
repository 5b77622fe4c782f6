/*
 * Drives a KeyboardPointer with key events and checks the pointer state and clicks that reach the
 * UI event system. Key calls only show their effect after Frame, which updates the pointer first
 * and then lets the event system process the result.
 */
#include "app/KeyboardPointer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace app {
namespace {

class KeyboardPointerTest : public engine::testing::UiTest {
protected:
    void Frame(float dt = 0.1f) {
        keys.Update(dt, 1080, 1920);
        engine::EventSystem::Instance().Process();
    }
    KeyboardPointer keys;
};

TEST_F(KeyboardPointerTest, HoldingADirectionPressesThenDragsAtASteadySpeed) {
    keys.KeyDown(SDLK_LEFT);
    Frame();
    auto& events = engine::EventSystem::Instance();
    // The first frame only presses, at half the width and a quarter of the height (540, 480);
    // movement starts with the next one.
    ASSERT_TRUE(events.IsPointerDown(KeyboardPointer::kPointerId));
    EXPECT_FLOAT_EQ(keys.Position().x, 540.0f);
    EXPECT_FLOAT_EQ(keys.Position().y, 480.0f);
    Frame();
    Frame();
    // 0.6 screen widths per second for 0.2 s: 129.6 px to the left.
    EXPECT_NEAR(keys.Position().x, 540.0f - 129.6f, 1e-3f);
    keys.KeyDown(SDLK_d);  // both held: no direction, the finger lifts
    Frame();
    EXPECT_FALSE(events.IsPointerDown(KeyboardPointer::kPointerId));
    EXPECT_FALSE(keys.IsDragging());
}

TEST_F(KeyboardPointerTest, DraggingStopsAtTheScreenEdge) {
    keys.KeyDown(SDLK_RIGHT);
    // At 0.6 widths per second a 0.1 s frame moves 64.8 px, so the 540 px to the edge take nine
    // moves and the remaining frames push against the limit.
    for (int i = 0; i < 30; ++i) {
        Frame();
    }
    EXPECT_FLOAT_EQ(keys.Position().x, 1080.0f);
    keys.KeyUp(SDLK_RIGHT);
    Frame();
    EXPECT_FALSE(engine::EventSystem::Instance().IsPointerDown(KeyboardPointer::kPointerId));
}

TEST_F(KeyboardPointerTest, SpaceTapsWhatLiesUnderThePressPoint) {
    engine::GameObject* canvas = MakeCanvas("Canvas");
    // The panel covers the whole screen, so the tap hits it wherever the press point lies.
    engine::GameObject* box = MakeBox(canvas, "Panel", engine::Rect(0, 0, 1080, 1920));
    int clicks = 0;
    box->AddComponent<engine::Button>()->OnClick().AddListener([&] { ++clicks; });
    keys.KeyDown(SDLK_SPACE);
    Frame();
    EXPECT_EQ(clicks, 1);
    // Space is still held here, as no KeyUp was sent.
    Frame();
    EXPECT_EQ(clicks, 1);  // a tap per press, not per frame
}

}  // namespace
}  // namespace app
