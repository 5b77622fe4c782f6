#pragma once

#include <cstdint>
#include <string>

#include "engine/scene/Component.h"

namespace framework {

class IEntityGroup;

// The entity object on the root of an entity's instance: how the entity manager tells the
// instance that it is shown for a request and that it is freed for good. The default hands
// init and recycle to the EntityLogic on the same object.
class Entity : public engine::Component {
public:
    // Every show, before the logic's show callback. isNewInstance is false when a hidden
    // instance is reused; its logic was initialised when it was new.
    virtual void OnInit(std::int32_t entityId, const std::string& entityAssetName,
                        IEntityGroup* entityGroup, bool isNewInstance, void* userData);
    // When the pooled instance is freed for good.
    virtual void OnRecycle();
    // When the instance is built ahead of its first show (EntityComponent::WarmEntityInstances):
    // it is asleep and not initialised yet; an entity may make room for what its first OnInit
    // stores. The default does nothing.
    virtual void OnWarm(const std::string& entityAssetName) {}
};

}  // namespace framework
