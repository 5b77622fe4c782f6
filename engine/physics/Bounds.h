#pragma once

#include "engine/math/MathTypes.h"

namespace engine {

// A world-aligned box given by its centre and half size (extents).
class Bounds {
public:
    Bounds() = default;
    // size is the full size; negative components count by their magnitude.
    Bounds(const Vector3& center, const Vector3& size);

    const Vector3& Center() const { return center_; }
    void SetCenter(const Vector3& center) { center_ = center; }
    const Vector3& Extents() const { return extents_; }
    void SetExtents(const Vector3& extents);
    Vector3 Size() const { return extents_ * 2.0f; }
    Vector3 Min() const { return center_ - extents_; }
    Vector3 Max() const { return center_ + extents_; }

    // Points on the surface are inside.
    bool Contains(const Vector3& point) const;
    // Touching boxes intersect.
    bool Intersects(const Bounds& other) const;

private:
    Vector3 center_{0.0f};
    Vector3 extents_{0.0f};
};

}  // namespace engine
