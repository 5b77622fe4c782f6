/*
 * Passes the first init and the final recycle of an entity to the EntityLogic on its object, and
 * does nothing when there is none.
 */
#include "framework/entity/Entity.h"

#include "engine/scene/GameObject.h"
#include "framework/entity/EntityLogic.h"

namespace framework {

void Entity::OnInit(std::int32_t entityId, const std::string& entityAssetName,
                    IEntityGroup* entityGroup, bool isNewInstance, void* userData) {
    if (!isNewInstance) {
        return;
    }
    if (auto* logic = GetGameObject().GetComponent<EntityLogic>()) {
        logic->InternalInit(userData);
    }
}

void Entity::OnRecycle() {
    if (auto* logic = GetGameObject().GetComponent<EntityLogic>()) {
        logic->InternalRecycle();
    }
}

}  // namespace framework
