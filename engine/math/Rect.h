#pragma once

#include "engine/math/MathTypes.h"

namespace engine {

// Axis-aligned rectangle given by its minimum corner and size. Sizes are expected to be
// non-negative; a rectangle with a negative size contains nothing.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float width, float height)
        : x(x), y(y), width(width), height(height) {}
    constexpr Rect(const Vector2& position, const Vector2& size)
        : x(position.x), y(position.y), width(size.x), height(size.y) {}

    static constexpr Rect MinMaxRect(float xMin, float yMin, float xMax, float yMax) {
        return Rect(xMin, yMin, xMax - xMin, yMax - yMin);
    }

    constexpr float XMin() const { return x; }
    constexpr float YMin() const { return y; }
    constexpr float XMax() const { return x + width; }
    constexpr float YMax() const { return y + height; }
    constexpr Vector2 Position() const { return Vector2(x, y); }
    constexpr Vector2 Size() const { return Vector2(width, height); }
    constexpr Vector2 Center() const { return Vector2(x + width * 0.5f, y + height * 0.5f); }

    // Minimum edges are inside, maximum edges outside, so rectangles that tile a plane never
    // both claim a point.
    constexpr bool Contains(const Vector2& point) const {
        return point.x >= XMin() && point.x < XMax() && point.y >= YMin() && point.y < YMax();
    }
    // True when the interiors intersect; rectangles that only share an edge do not overlap.
    constexpr bool Overlaps(const Rect& other) const {
        return other.XMax() > XMin() && other.XMin() < XMax() && other.YMax() > YMin() &&
               other.YMin() < YMax();
    }

    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace engine
