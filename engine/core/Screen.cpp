/*
 * Holds one process-wide record of the drawing surface, which the setters write and the getters
 * read back. SetSize overwrites the safe area, so it has to come before SetSafeArea.
 */
#include "engine/core/Screen.h"

#include <algorithm>

namespace engine {
namespace {

struct Surface {
    int width = Screen::kDefaultWidth;
    int height = Screen::kDefaultHeight;
    Rect safeArea{0.0f, 0.0f, static_cast<float>(Screen::kDefaultWidth),
                  static_cast<float>(Screen::kDefaultHeight)};
    float dpi = Screen::kDefaultDpi;
};

Surface& TheSurface() {
    static Surface surface;
    return surface;
}

}  // namespace

int Screen::Width() {
    return TheSurface().width;
}

int Screen::Height() {
    return TheSurface().height;
}

void Screen::SetSize(int width, int height) {
    Surface& s = TheSurface();
    s.width = std::max(0, width);
    s.height = std::max(0, height);
    s.safeArea = Rect(0.0f, 0.0f, static_cast<float>(s.width), static_cast<float>(s.height));
}

Rect Screen::SafeArea() {
    return TheSurface().safeArea;
}

// Stored as given, without clipping to the surface.
void Screen::SetSafeArea(Rect safeArea) {
    TheSurface().safeArea = safeArea;
}

float Screen::Dpi() {
    return TheSurface().dpi;
}

void Screen::SetDpi(float dpi) {
    // A NaN fails this comparison too, so it also leaves the current value in place.
    if (dpi > 0.0f) {
        TheSurface().dpi = dpi;
    }
}

void Screen::Reset() {
    TheSurface() = Surface{};
}

}  // namespace engine
