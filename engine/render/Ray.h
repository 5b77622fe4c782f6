#pragma once

#include "engine/math/MathTypes.h"

namespace engine {

// A half-line from origin along a unit direction (cameras hand these out for picking).
struct Ray {
    Vector3 origin{0.0f};
    Vector3 direction{0.0f, 0.0f, 1.0f};

    constexpr Ray() = default;
    Ray(const Vector3& origin, const Vector3& direction);

    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
