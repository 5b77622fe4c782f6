/*
 * Gives gameplay code one static entry point for scene queries by handing each call to the single
 * PhysicsWorld. No state is kept and no argument is checked or altered at this level.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/PhysicsWorld.h"

namespace engine {

// hit is passed on by reference, so the world writes straight into the caller's variable.
bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                      float maxDistance, std::uint32_t layerMask,
                      QueryTriggerInteraction triggers) {
    return PhysicsWorld::Instance().Raycast(origin, direction, hit, maxDistance, layerMask,
                                            triggers);
}

int Physics::OverlapBoxNonAlloc(const Vector3& center, const Vector3& halfExtents,
                                std::span<BoxCollider*> results, const Quaternion& orientation,
                                std::uint32_t layerMask, QueryTriggerInteraction triggers) {
    return PhysicsWorld::Instance().OverlapBox(center, halfExtents, results, orientation, layerMask,
                                               triggers);
}

// direction goes on at its given length: (0, 0, 2) is passed as it is and normalised further down,
// so maxDistance stays a distance in world units.
int Physics::BoxCastNonAlloc(const Vector3& center, const Vector3& halfExtents,
                             const Vector3& direction, std::span<RaycastHit> results,
                             const Quaternion& orientation, float maxDistance,
                             std::uint32_t layerMask, QueryTriggerInteraction triggers) {
    return PhysicsWorld::Instance().BoxCast(center, halfExtents, direction, results, orientation,
                                            maxDistance, layerMask, triggers);
}

}  // namespace engine
