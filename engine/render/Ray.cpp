/*
 * Normalises the direction once, so GetPoint's distance is a true length.
 */
#include "engine/render/Ray.h"

#include "engine/math/Vec3.h"

namespace engine {

Ray::Ray(const Vector3& origin, const Vector3& direction)
    : origin(origin), direction(Vec3::Normalize(direction)) {}

}  // namespace engine
