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

Mesh* WorldContentCache::PrimitiveMesh(const PrimitiveMeshParameters& parameters) {
    return RenderContentCache::PrimitiveMesh(parameters);
}

Material* WorldContentCache::SharedMaterial(const MaterialProperties& properties) {
    return RenderContentCache::SharedMaterial(properties);
}

const MaterialProperties& WorldContentCache::MaterialFile(const std::string& path) {
    return RenderContentCache::MaterialFile(path);
}

std::size_t WorldContentCache::MeshCount() {
    return RenderContentCache::MeshCount();
}

std::size_t WorldContentCache::MaterialCount() {
    return RenderContentCache::MaterialCount();
}

std::size_t WorldContentCache::ControllerCount() {
    return AnimationContentCache::ControllerCount();
}

void WorldContentCache::Clear() {
    RenderContentCache::Clear();
    AnimationContentCache::Clear();
}

}  // namespace engine
