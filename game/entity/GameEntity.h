#pragma once

#include <cstdint>
#include <string>

#include "framework/entity/Entity.h"

namespace framework {
class IEntityGroup;
}

namespace game {

class GameEntityLogic;

// The entity object on an entity's root: what the entity manager knows it by. Its init and
// recycle callbacks hand over to the GameEntityLogic on the same object and keep that logic's
// failures away from the manager.
class GameEntity : public framework::Entity {
public:
    std::int32_t Id() const { return id_; }
    const std::string& EntityAssetName() const { return entityAssetName_; }
    framework::IEntityGroup* EntityGroup() const { return entityGroup_; }
    // The logic found when the instance was new; null if the object carries none.
    GameEntityLogic* Logic() const { return logic_; }

    // Every show: stores the id and the asset name. A new instance also stores its group and
    // initialises its logic with the request's user data; a reused one was initialised then.
    void OnInit(std::int32_t entityId, const std::string& entityAssetName,
                framework::IEntityGroup* entityGroup, bool isNewInstance, void* userData) override;
    // When the pooled instance is freed for good.
    void OnRecycle() override;
    // Makes room for the asset name, so the first show stores it without allocating, and
    // lets the logic prepare its first init (GameEntityLogic::OnWarm).
    void OnWarm(const std::string& entityAssetName) override;

private:
    std::int32_t id_ = 0;
    std::string entityAssetName_;
    framework::IEntityGroup* entityGroup_ = nullptr;
    GameEntityLogic* logic_ = nullptr;
};

}  // namespace game
