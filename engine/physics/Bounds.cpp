/*
 * Box tests on a centre and half sizes kept non-negative by taking magnitudes, so the low corner
 * never passes the high one.
 */
#include "engine/physics/Bounds.h"

namespace engine {

Bounds::Bounds(const Vector3& center, const Vector3& size)
    : center_(center), extents_(glm::abs(size) * 0.5f) {}

void Bounds::SetExtents(const Vector3& extents) {
    extents_ = glm::abs(extents);
}

bool Bounds::Contains(const Vector3& point) const {
    const Vector3 low = Min();
    const Vector3 high = Max();
    return point.x >= low.x && point.x <= high.x && point.y >= low.y && point.y <= high.y &&
           point.z >= low.z && point.z <= high.z;
}

bool Bounds::Intersects(const Bounds& other) const {
    // Per axis, centre distance minus both half sizes: centres 3 apart with halves 1 and 2 give 0,
    // which counts.
    const Vector3 gap = glm::abs(other.center_ - center_) - (extents_ + other.extents_);
    return gap.x <= 0.0f && gap.y <= 0.0f && gap.z <= 0.0f;
}

}  // namespace engine
