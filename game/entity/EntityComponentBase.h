#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/RecyclingPool.h"

#include "framework/core/ReferencePool.h"
#include "framework/event/EventHandler.h"
#include "framework/event/GameEventArgs.h"
#include "game/entity/EntityComponentPriority.h"

namespace engine {
class Transform;
}

namespace game {

class GameEntityLogic;

// A piece of an entity's behaviour. Components are attached to a GameEntityLogic, updated by it
// in priority order and detached again; a detached component is never re-attached.
//
// Ownership: the entity owns every component handed to AddComponent. A component acquired from
// the ReferencePool goes back to the pool when the entity unlinks it; any other component must
// have been created with new and is deleted then. Clear() is the pool's reset hook; plain
// components need not override it.
//
// Each concrete class has a class-wide id:
//   static int UniqueId() { static const int id = UniqueIdGenerator::GetUniqueId(); return id; }
//   int ID() const override { return UniqueId(); }
// Interchangeable members of a family return their base's id, so an entity holds one of them.
class EntityComponentBase : public framework::IReference {
public:
    using EventHandler = framework::EventHandler<framework::GameEventArgs>;

    ~EntityComponentBase() override = default;

    // Components are made and dropped all through a level (a car's state changes swap them),
    // so their memory recycles by size instead of going back to the heap. The virtual
    // destructor makes delete pass the whole object's size.
    static void* operator new(std::size_t size) { return engine::RecyclingPool::Allocate(size); }
    static void operator delete(void* block, std::size_t size) noexcept {
        engine::RecyclingPool::Free(block, size);
    }

    virtual std::int32_t ID() const = 0;
    virtual std::int32_t Priority() const { return EntityComponentPriority::Common; }
    virtual bool NeedLateUpdate() const { return false; }
    virtual bool NeedFixedUpdate() const { return false; }
    // Null while the component is not linked to an entity.
    virtual GameEntityLogic* OwnerEntity() const { return ownerEntity_; }
    virtual void SetOwnerEntity(GameEntityLogic* ownerEntity) { ownerEntity_ = ownerEntity; }
    // True between attach and detach.
    bool Available() const { return available_; }

    // Overrides set Available too; this is where components subscribe to events and fetch
    // their sibling components.
    virtual void OnComponentAttach() { available_ = true; }
    // Overrides clear Available too and unsubscribe here.
    virtual void OnComponentDetach() { available_ = false; }
    virtual void OnEntityUpdate(float elapseSeconds, float realElapseSeconds) {}
    virtual void OnEntityLateUpdate(float elapseSeconds, float realElapseSeconds) {}
    virtual void OnEntityFixedUpdate(float elapseSeconds, float realElapseSeconds) {}

    void Clear() override {}

    // Forwarding to the owner. Adding, subscribing and firing need an owner (an error
    // otherwise); the queries answer null or false without one and removing does nothing.
    void AddEntityComponent(EntityComponentBase* component) const;
    void RemoveEntityComponent(EntityComponentBase* component) const;
    void RemoveEntityComponent(std::int32_t componentId) const;
    bool IsEntityContainComponent(std::int32_t componentId) const;
    template <typename T>
    T* GetEntityComponent(std::int32_t componentId) const {
        return dynamic_cast<T*>(FindEntityComponent(componentId));
    }
    void SubscribeInnerEvent(int eventId, const EventHandler& handler) const;
    void UnSubscribeInnerEvent(int eventId, const EventHandler& handler) const;
    void FireInnerEvent(void* sender, framework::GameEventArgs* e) const;
    // The owner's cached transform; null without an owner.
    engine::Transform* OwnerTransform() const;
    // Detaches this component if it is attached; otherwise nothing.
    void RemoveSelf();

protected:
    EntityComponentBase() = default;

    void SetAvailable(bool available) { available_ = available; }
    // The typed bases' error for an owner of the wrong class ("类型") or one that lacks the
    // interface ("接口").
    [[noreturn]] void ThrowOwnerConversionError(const GameEntityLogic& owner, bool toInterface,
                                                const std::string& targetTypeName) const;

private:
    EntityComponentBase* FindEntityComponent(std::int32_t componentId) const;
    GameEntityLogic& RequireOwner() const;

    GameEntityLogic* ownerEntity_ = nullptr;
    bool available_ = false;
};

}  // namespace game
