/*
 * Derives a scene's root objects on demand by scanning the World's objects, leaving out those
 * already marked for destruction.
 */
#include "engine/scene/Scene.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> roots;
    for (const auto& object : World::Instance().Objects()) {
        if (object->GetTransform().Parent() == nullptr && object->GetScene() == this &&
            !object->IsDestroying()) {
            roots.push_back(object.get());
        }
    }
    return roots;
}

int Scene::RootCount() const {
    // Builds the whole list just to count it, so avoid calling it in loops.
    return static_cast<int>(GetRootGameObjects().size());
}

}  // namespace engine
