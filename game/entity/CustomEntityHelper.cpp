/*
 * Turns an instance into an entity by parenting it under its group's object and finding or adding
 * its GameEntity; a null instance gives null.
 */
#include "game/entity/CustomEntityHelper.h"

#include "engine/scene/GameObject.h"
#include "framework/entity/EntityGroup.h"
#include "game/entity/GameEntity.h"

namespace game {

framework::Entity* CustomEntityHelper::CreateEntity(engine::GameObject* instance,
                                                    framework::IEntityGroup& entityGroup) {
    if (instance == nullptr) {
        return nullptr;
    }
    if (engine::GameObject* helper = entityGroup.Helper()) {
        instance->GetTransform().SetParent(&helper->GetTransform(), false);
    }
    // An existing GameEntity is reused, so a second call adds no duplicate.
    if (auto* entity = instance->GetComponent<GameEntity>()) {
        return entity;
    }
    return instance->AddComponent<GameEntity>();
}

}  // namespace game
