#pragma once

#include "engine/math/MathTypes.h"

namespace engine {
class RectTransform;
}

namespace game {

// Positions of UI elements in the UI's world, which under a screen-space canvas is the screen:
// pixels from the bottom-left corner, z = 0. Elements are laid out by their anchored
// positions, so moving one to a point means working out the anchored position that puts its
// pivot there.
class UIRectUtility {
public:
    // Where the rect's pivot shows on the screen; the origin when the rect is not on screen.
    static engine::Vector3 PivotWorldPosition(const engine::RectTransform& rect);
    // The anchored position that puts the rect's pivot on the screen point (z is ignored).
    // False, leaving anchoredPosition alone, when the rect has no parent rect on screen.
    static bool AnchoredPositionAt(const engine::RectTransform& rect,
                                   const engine::Vector3& worldPosition,
                                   engine::Vector2& anchoredPosition);
    // Moves the rect's pivot onto the screen point; false (and no move) as above.
    static bool SetPivotWorldPosition(engine::RectTransform& rect,
                                      const engine::Vector3& worldPosition);

private:
    UIRectUtility() = delete;
};

}  // namespace game
