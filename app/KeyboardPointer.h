#pragma once

#include "engine/math/MathTypes.h"

namespace app {

// Lets the keyboard steer like a finger: while Left/Right (or A/D) is held a virtual pointer
// presses in the lower part of the screen and drags sideways at a steady speed; Space taps.
// It only produces pointer events, so the game hears exactly what a finger would give it.
class KeyboardPointer {
public:
    static constexpr int kPointerId = 1;
    // Share of the screen width the drag covers per second.
    static constexpr float kDragSpeed = 0.6f;
    // Where presses start, as a share of the screen (the control panel sits low).
    static constexpr float kPressHeight = 0.25f;

    void KeyDown(int key);
    void KeyUp(int key);
    // Once per frame, before the event system processes its queue.
    void Update(float unscaledDeltaTime, int screenWidth, int screenHeight);

    bool IsDragging() const { return dragging_; }
    const engine::Vector2& Position() const { return position_; }

private:
    int Direction() const { return (right_ ? 1 : 0) - (left_ ? 1 : 0); }

    bool left_ = false;
    bool right_ = false;
    bool tapRequested_ = false;
    bool dragging_ = false;
    engine::Vector2 position_{0.0f, 0.0f};
};

}  // namespace app
