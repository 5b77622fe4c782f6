/*
 * Attaches an instance to its group and makes sure its root carries an Entity.
 */
#include "framework/entity/EntityHelper.h"

#include "engine/scene/GameObject.h"
#include "framework/entity/Entity.h"
#include "framework/entity/EntityGroup.h"

namespace framework {

Entity* EntityHelper::CreateEntity(engine::GameObject* instance, IEntityGroup& entityGroup) {
    if (instance == nullptr) {
        return nullptr;
    }
    // A group without a helper object leaves the instance under the parent it already has.
    if (engine::GameObject* helper = entityGroup.Helper()) {
        instance->GetTransform().SetParent(&helper->GetTransform(), false);
    }
    if (auto* entity = instance->GetComponent<Entity>()) {
        return entity;
    }
    return instance->AddComponent<Entity>();
}

}  // namespace framework
