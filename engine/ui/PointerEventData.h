#pragma once

#include "engine/math/MathTypes.h"

namespace engine {

class GameObject;
class Graphic;

enum class PointerButton { Left, Right, Middle };

// What a pointer hit: the top-most raycast target under it.
struct RaycastResult {
    GameObject* gameObject = nullptr;
    Graphic* graphic = nullptr;
    // The effective sorting order of the graphic's canvas.
    int sortingOrder = 0;
    // Screen pixels, y up from the bottom edge.
    Vector2 screenPosition{0.0f, 0.0f};

    bool IsValid() const { return gameObject != nullptr; }
};

// The state of one pointer (a finger, or the mouse acting as one), handed to every handler
// it reaches. Positions are screen pixels with the origin at the bottom-left corner and y up.
// The event system keeps one record per pointer id until it is reset, so a reference to it
// stays valid; its object links are cleared once their objects are gone. Copy what must
// outlive the next press of the same pointer.
struct PointerEventData {
    int pointerId = 0;
    Vector2 position{0.0f, 0.0f};
    // Where the pointer went down.
    Vector2 pressPosition{0.0f, 0.0f};
    // Movement since the previous event of this pointer.
    Vector2 delta{0.0f, 0.0f};
    PointerButton button = PointerButton::Left;
    // Presses on the same object within the double-click time count up from 1.
    int clickCount = 0;
    // Real time of the last press.
    double clickTime = 0.0;

    // The object that took the press (the nearest pointer-down handler up from the hit, or a
    // click handler when no object handles the press); it gets the pointer-up.
    GameObject* pointerPress = nullptr;
    // The object hit on press, before routing.
    GameObject* rawPointerPress = nullptr;
    // The nearest drag handler up from the object hit on press.
    GameObject* pointerDrag = nullptr;
    // The object the pointer is over (receiver of enter and exit).
    GameObject* pointerEnter = nullptr;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;

    bool dragging = false;
    // Still a click if released now; a drag ends the chance.
    bool eligibleForClick = false;
    // An initialise-potential-drag handler may turn this off to drag from the first move.
    bool useDragThreshold = true;

    bool IsPointerMoving() const { return delta.x != 0.0f || delta.y != 0.0f; }
};

}  // namespace engine
