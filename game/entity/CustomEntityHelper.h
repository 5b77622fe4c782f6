#pragma once

#include "framework/entity/EntityHelper.h"

namespace game {

// Makes every game instance an entity with a GameEntity object: the instance goes under its
// group's object and gets a GameEntity when its template carries none.
class CustomEntityHelper : public framework::EntityHelper {
public:
    framework::Entity* CreateEntity(engine::GameObject* instance,
                                    framework::IEntityGroup& entityGroup) override;
};

}  // namespace game
