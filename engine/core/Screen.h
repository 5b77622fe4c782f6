#pragma once

#include "engine/math/Rect.h"

namespace engine {

// Size of the game's drawing surface in pixels and the part of it that is safe from notches
// and rounded corners. The window host sets these when the surface is created or resized;
// until then they describe the default portrait window.
class Screen {
public:
    static constexpr int kDefaultWidth = 540;
    static constexpr int kDefaultHeight = 960;
    // Desktop baseline, used until the host measures the display.
    static constexpr float kDefaultDpi = 96.0f;

    static int Width();
    static int Height();
    // Negative sizes are clamped to 0 (a minimised window). The safe area becomes the whole
    // new surface, so hosts that know of insets call SetSafeArea afterwards.
    static void SetSize(int width, int height);

    // In pixels, origin at the bottom-left corner of the surface.
    static Rect SafeArea();
    static void SetSafeArea(Rect safeArea);

    static float Dpi();
    // Non-positive values (a display that reports nothing) keep the current value.
    static void SetDpi(float dpi);

    // Back to the default window (tests and hosts that start over).
    static void Reset();

private:
    Screen() = delete;
};

}  // namespace engine
