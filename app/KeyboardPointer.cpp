/*
 * Turns held keys into one virtual finger. Key events only set flags; the update compares them
 * with the drag state and sends the press, move or release.
 */
#include "app/KeyboardPointer.h"

#include <SDL.h>

#include <algorithm>

#include "engine/ui/EventSystem.h"

namespace app {

void KeyboardPointer::KeyDown(int key) {
    if (key == SDLK_LEFT || key == SDLK_a) {
        left_ = true;
    } else if (key == SDLK_RIGHT || key == SDLK_d) {
        right_ = true;
    } else if (key == SDLK_SPACE) {
        tapRequested_ = true;
    }
}

void KeyboardPointer::KeyUp(int key) {
    if (key == SDLK_LEFT || key == SDLK_a) {
        left_ = false;
    } else if (key == SDLK_RIGHT || key == SDLK_d) {
        right_ = false;
    }
}

void KeyboardPointer::Update(float unscaledDeltaTime, int screenWidth, int screenHeight) {
    engine::EventSystem& events = engine::EventSystem::Instance();
    const engine::Vector2 pressPoint(screenWidth * 0.5f, screenHeight * kPressHeight);
    // A tap asked for during a drag is dropped, not saved for later, since both use the same
    // pointer.
    if (tapRequested_ && !dragging_) {
        events.PointerDown(kPointerId, pressPoint);
        events.PointerUp(kPointerId, pressPoint);
    }
    tapRequested_ = false;

    const int direction = Direction();
    // The press takes this frame alone; movement starts on the next. Holding both directions gives
    // zero, which releases a running drag.
    if (direction != 0 && !dragging_) {
        dragging_ = true;
        position_ = pressPoint;
        events.PointerDown(kPointerId, position_);
        return;
    }
    if (direction == 0 && dragging_) {
        dragging_ = false;
        events.PointerUp(kPointerId, position_);
        return;
    }
    if (dragging_) {
        // On a screen 1000 pixels wide, a frame of 0.02 seconds moves the pointer 12 pixels.
        const float step = direction * kDragSpeed * screenWidth * unscaledDeltaTime;
        position_.x = std::clamp(position_.x + step, 0.0f, static_cast<float>(screenWidth));
        events.PointerMove(kPointerId, position_);
    }
}

}  // namespace app
