/*
 * Checks the global screen state: size, safe area and dpi. Changing the size discards the safe
 * area, so insets have to be set after the size.
 */
#include "engine/core/Screen.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

class ScreenTest : public ::testing::Test {
protected:
    // Screen state is global, so changes would otherwise leak into the next test.
    void TearDown() override { Screen::Reset(); }
};

TEST_F(ScreenTest, StartsAsTheDefaultPortraitWindowWithNoInsets) {
    EXPECT_EQ(Screen::Width(), 540);
    EXPECT_EQ(Screen::Height(), 960);
    EXPECT_EQ(Screen::SafeArea(), Rect(0.0f, 0.0f, 540.0f, 960.0f));
    EXPECT_GT(Screen::Dpi(), 0.0f);
}

TEST_F(ScreenTest, ResizingResetsTheSafeAreaToTheWholeSurface) {
    Screen::SetSafeArea(Rect(0.0f, 40.0f, 540.0f, 880.0f));
    Screen::SetSize(1080, 1920);
    EXPECT_EQ(Screen::Width(), 1080);
    EXPECT_EQ(Screen::Height(), 1920);
    EXPECT_EQ(Screen::SafeArea(), Rect(0.0f, 0.0f, 1080.0f, 1920.0f));
    Screen::SetSafeArea(Rect(0.0f, 80.0f, 1080.0f, 1760.0f));
    EXPECT_EQ(Screen::SafeArea(), Rect(0.0f, 80.0f, 1080.0f, 1760.0f));
}

TEST_F(ScreenTest, RejectsImpossibleValues) {
    // Each dimension is clamped by itself: the negative width becomes 0 while the height of 300 is
    // accepted.
    Screen::SetSize(-10, 300);
    EXPECT_EQ(Screen::Width(), 0);
    EXPECT_EQ(Screen::Height(), 300);
    Screen::SetDpi(320.0f);
    // Zero is ignored and the last valid dpi stays.
    Screen::SetDpi(0.0f);
    EXPECT_EQ(Screen::Dpi(), 320.0f);
}

}  // namespace
}  // namespace engine
