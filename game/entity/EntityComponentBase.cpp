/*
 * Forwards a component's requests to the entity that owns it, so components reach siblings and
 * inner events without handling the owner themselves. The owner is read through OwnerEntity(),
 * which subclasses may override, at the time of the call. Adding, subscribing, unsubscribing and
 * firing go through RequireOwner and throw without an owner; removals and queries test for null
 * instead.
 */
#include "game/entity/EntityComponentBase.h"

#include <stdexcept>

#include "game/entity/GameEntityLogic.h"
#include "game/kernel/TypeName.h"

namespace game {

GameEntityLogic& EntityComponentBase::RequireOwner() const {
    GameEntityLogic* owner = OwnerEntity();
    if (owner == nullptr) {
        throw std::logic_error("组件 " + TypeFullNameOf(*this) + " 没有附加到实体");
    }
    return *owner;
}

void EntityComponentBase::AddEntityComponent(EntityComponentBase* component) const {
    RequireOwner().AddComponent(component);
}

void EntityComponentBase::RemoveEntityComponent(EntityComponentBase* component) const {
    if (GameEntityLogic* owner = OwnerEntity()) {
        owner->RemoveComponent(component);
    }
}

void EntityComponentBase::RemoveEntityComponent(std::int32_t componentId) const {
    if (GameEntityLogic* owner = OwnerEntity()) {
        owner->RemoveComponent(componentId);
    }
}

bool EntityComponentBase::IsEntityContainComponent(std::int32_t componentId) const {
    GameEntityLogic* owner = OwnerEntity();
    return owner != nullptr && owner->ContainComponent(componentId);
}

EntityComponentBase* EntityComponentBase::FindEntityComponent(std::int32_t componentId) const {
    GameEntityLogic* owner = OwnerEntity();
    return owner != nullptr ? owner->GetComponent(componentId) : nullptr;
}

void EntityComponentBase::SubscribeInnerEvent(int eventId, const EventHandler& handler) const {
    RequireOwner().SubscribeEntityInnerEvent(eventId, handler);
}

// Needs an owner just as subscribing does, so a component must unsubscribe while it is still
// linked; after that this throws.
void EntityComponentBase::UnSubscribeInnerEvent(int eventId, const EventHandler& handler) const {
    RequireOwner().UnSubscribeEntityInnerEvent(eventId, handler);
}

void EntityComponentBase::FireInnerEvent(void* sender, framework::GameEventArgs* e) const {
    RequireOwner().FireComponentInnerEvent(sender, e);
}

engine::Transform* EntityComponentBase::OwnerTransform() const {
    GameEntityLogic* owner = OwnerEntity();
    return owner != nullptr ? owner->CachedTransform() : nullptr;
}

void EntityComponentBase::RemoveSelf() {
    // The attached state decides, not the owner pointer alone: a component already detached but
    // still linked is not removed a second time. The owner may delete or recycle this object in
    // the call, so no member may be touched after it.
    if (available_) {
        if (GameEntityLogic* owner = OwnerEntity()) {
            owner->RemoveComponent(this);
        }
    }
}

// Names both runtime types in the message; toInterface only picks the wording, 接口 for true and 类型
// for false.
void EntityComponentBase::ThrowOwnerConversionError(const GameEntityLogic& owner, bool toInterface,
                                                    const std::string& targetTypeName) const {
    throw std::runtime_error("组件 " + TypeFullNameOf(*this) + " 附加到的实体" + owner.Name() +
                             ",类型" + TypeFullNameOf(owner) +
                             (toInterface ? ",无法转换到接口 " : ",无法转换到类型 ") +
                             targetTypeName + " 上");
}

}  // namespace game
