/*
 * Fans registration and clearing of 3D content out to the subsystems: four of them register
 * component types, while clearing goes to the render and animation caches alone.
 */
#include "engine/content/WorldContentTypes.h"

#include "engine/animation/AnimationContentTypes.h"
#include "engine/particles/ParticleContentTypes.h"
#include "engine/physics/PhysicsContentTypes.h"
#include "engine/render/RenderContentTypes.h"

namespace engine {

void RegisterWorldContentTypes() {
    RegisterRenderContentTypes();
    RegisterPhysicsContentTypes();
    RegisterParticleContentTypes();
    RegisterAnimationContentTypes();
}

void WorldContentCache::Clear() {
    RenderContentCache::Clear();
    AnimationContentCache::Clear();
}

}  // namespace engine
