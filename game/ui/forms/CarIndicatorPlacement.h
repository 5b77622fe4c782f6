#pragma once

#include "engine/math/MathTypes.h"

namespace engine {
class RectTransform;
}

namespace game {

// What became of a marker asked to follow a point of the level.
enum class MarkerPlacement {
    // No level camera: the marker was left where it was.
    NoCamera,
    Placed,
    // Behind the level camera or on no screen: the marker was not moved.
    NotOnScreen,
};

// Moves marker so that its pivot shows where world shows through the level camera (through
// the UI camera too when one draws the screens), raised by offset in parent's units. parent is
// the rect the marker hangs from directly.
MarkerPlacement PlaceMarkerAtWorldPoint(const engine::RectTransform& parent,
                                        engine::RectTransform& marker, const engine::Vector3& world,
                                        engine::Vector2 offset);

}  // namespace game
