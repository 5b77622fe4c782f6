/*
 * Feeds hand-made SDL events into a real window and checks what comes out of PollEvents. The
 * fixture opens a 540 by 960 window and drains its queue, so a test sees just the events it pushes
 * itself. Push puts raw SDL events in the queue, and one PollEvents call turns them into
 * WindowEvents that are compared by order, type and position. Opening the window also sets the
 * global Screen size, which TearDown puts back.
 */
#include "engine/platform/Window.h"

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "engine/core/Screen.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace engine::testing {
namespace {

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The fixture borrows the window by address and frees nothing in TearDown.
        window_ = &WindowOfSize(540, 960);
        window_->PollEvents();  // whatever opening the window queued
    }
    void TearDown() override { Screen::Reset(); }

    // A failed ASSERT here returns from Push alone, so the calling test runs on with the event
    // missing from the queue.
    static void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

    Window* window_ = nullptr;
};

TEST_F(WindowTest, OpensThePortraitSurfaceAndSizesTheScreen) {
    // SetUp has already opened a window of this size, so a wrong Screen size goes in first; 540 by
    // 960 can then come only from the call below.
    Screen::SetSize(1, 1);
    window_ = &WindowOfSize(540, 960);
    EXPECT_EQ(window_->DrawableWidth(), 540);
    EXPECT_EQ(window_->DrawableHeight(), 960);
    EXPECT_EQ(Screen::Width(), 540);
    EXPECT_EQ(Screen::Height(), 960);
    EXPECT_EQ(window_->VideoDriver(), "offscreen");
}

TEST_F(WindowTest, ClosingLosesFocusFirstThenQuitsOnce) {
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    close.window.windowID = SDL_GetWindowID(window_->Handle());
    Push(close);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);

    const std::vector<WindowEvent> events = window_->PollEvents();

    // A window close and an application quit were both queued, yet just one Quit may come out,
    // with FocusLost ahead of it.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, WindowEventType::FocusLost);
    EXPECT_EQ(events[1].type, WindowEventType::Quit);
    EXPECT_FALSE(window_->HasFocus());
    EXPECT_TRUE(window_->PollEvents().empty());
}

TEST_F(WindowTest, KeysAndPointersArriveInGameTerms) {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_F11;
    Push(key);
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    press.button.x = 10;
    press.button.y = 20;
    Push(press);

    const std::vector<WindowEvent> events = window_->PollEvents();

    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, WindowEventType::KeyDown);
    EXPECT_EQ(events[0].key, SDLK_F11);
    EXPECT_FALSE(events[0].repeat);
    EXPECT_EQ(events[1].type, WindowEventType::PointerDown);
    EXPECT_EQ(events[1].button, 1);
    // Pixel centres, counted from the bottom-left like Screen.
    EXPECT_FLOAT_EQ(events[1].x, 10.5f);
    // SDL counts y from the top, so row 20 becomes 960 - 20 - 0.5 = 939.5.
    EXPECT_FLOAT_EQ(events[1].y, 939.5f);
}

TEST_F(WindowTest, FingersArriveAsPointersOfTheirOwn) {
    SDL_Event touch{};
    touch.type = SDL_FINGERDOWN;
    touch.tfinger.fingerId = 3;
    touch.tfinger.x = 0.5f;
    touch.tfinger.y = 0.25f;
    Push(touch);
    SDL_Event synthesized{};
    synthesized.type = SDL_MOUSEBUTTONDOWN;
    synthesized.button.which = SDL_TOUCH_MOUSEID;
    synthesized.button.button = SDL_BUTTON_LEFT;
    Push(synthesized);

    const std::vector<WindowEvent> events = window_->PollEvents();

    // The mouse event SDL makes up for the same touch is dropped.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, WindowEventType::PointerDown);
    EXPECT_EQ(events[0].pointerId, kFirstFingerPointerId + 3);
    EXPECT_EQ(events[0].button, 1);
    // Finger positions are fractions of the window from its top-left: 0.5 * 540 = 270 and (1 -
    // 0.25) * 960 = 720, with no half-pixel shift.
    EXPECT_FLOAT_EQ(events[0].x, 270.0f);
    EXPECT_FLOAT_EQ(events[0].y, 720.0f);
}

TEST_F(WindowTest, FullscreenToggleFlipsTheState) {
    ASSERT_FALSE(window_->IsFullscreen());
    if (!window_->ToggleFullscreen()) {
        GTEST_SKIP() << "this video driver refuses fullscreen";
    }
    EXPECT_TRUE(window_->IsFullscreen());
    // Switching back tests the other direction and leaves the window out of fullscreen.
    ASSERT_TRUE(window_->ToggleFullscreen());
    EXPECT_FALSE(window_->IsFullscreen());
}

}  // namespace
}  // namespace engine::testing
