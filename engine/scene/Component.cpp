/*
 * Reaches the transform through the owning object and defers destruction to the World's queue.
 */
#include "engine/scene/Component.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

Transform& Component::GetTransform() const {
    return gameObject_->GetTransform();
}

void Component::Destroy(Component* component) {
    if (component == nullptr || component->destroying_) {
        return;
    }
    // Set before queueing, so repeated calls return early.
    component->destroying_ = true;
    World::Instance().QueueComponentDestroy(component);
}

}  // namespace engine
