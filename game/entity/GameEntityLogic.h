#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/NativeArray.h"
#include "engine/core/RecyclingPool.h"
#include "framework/entity/EntityLogic.h"
#include "framework/event/EventPool.h"
#include "framework/event/GameEventArgs.h"
#include "game/entity/EntityComponentBase.h"
#include "game/entity/EntityNativeArrayPool.h"
#include "game/kernel/IFrameworkUpdateEntity.h"
#include "game/kernel/LifeToken.h"

namespace game {

class GameEntity;

// The logic of every game entity: its behaviour is the list of components it holds. Components
// update in ascending Priority (equal priorities in attach order) and may attach or detach any
// component, themselves included, at any time. A detached component stays linked, receiving
// no calls, until the next pass over the list unlinks it, so nothing is freed while one of its
// calls is on the stack. The entity joins the hub's late and fixed passes only while some
// attached component needs them; that is re-evaluated in the per-frame update of a frame in
// which the list changed.
class GameEntityLogic : public framework::EntityLogic, public IFrameworkUpdateEntity {
public:
    using EventHandler = framework::EventHandler<framework::GameEventArgs>;

    GameEntityLogic();
    ~GameEntityLogic() override;

    // The instance was made ahead of need at a level's load, asleep and before its init:
    // reads and reserves what the first init will need, so a first show mid-race allocates
    // nothing. A failure here is left to that init, which reports it.
    virtual void OnWarm() {}

    // Takes ownership (see EntityComponentBase). Ignored while the entity is not shown: the
    // component stays detached and the entity disposes of it later, at the latest when it is
    // shown again or destroyed. An id that is already attached is an error; the rejected
    // component is disposed by the next pass. A component that is still linked to an entity
    // is refused with an error.
    void AddComponent(EntityComponentBase* component);
    void RemoveComponent(EntityComponentBase* component);
    // Detaches the component with that id; nothing if it is not attached or the entity is
    // not shown.
    void RemoveComponent(std::int32_t componentId);
    void RemoveAllComponents();

    bool ContainComponent(std::int32_t componentId) const;
    // The attached components in the order they update: by priority, equal priorities in the
    // order they were attached. A fresh list each call, for tools and tests.
    std::vector<EntityComponentBase*> AttachedComponents() const;
    // Null for a missing or detached id.
    EntityComponentBase* GetComponent(std::int32_t componentId) const;
    template <typename T>
    T* GetComponent(std::int32_t componentId) const {
        return dynamic_cast<T*>(GetComponent(componentId));
    }

    // The components' private channel; events are dispatched at once and released after.
    void SubscribeEntityInnerEvent(int eventId, const EventHandler& handler);
    void UnSubscribeEntityInnerEvent(int eventId, const EventHandler& handler);
    void FireComponentInnerEvent(void* sender, framework::GameEventArgs* e);
    // True while the handler is subscribed; hiding the entity clears the channel, so a listener
    // from another entity asks before it unsubscribes.
    bool CheckEntityInnerEvent(int eventId, const EventHandler& handler) const {
        return componentEventPool_.Check(eventId, handler);
    }
    // Expires when this entity object is freed, for listeners that outlive a call.
    LifeToken::Watcher Life() const { return life_.Watch(); }
    int InnerEventHandlerCount(int eventId) const { return componentEventPool_.Count(eventId); }

    // Scratch buffers for batched queries; the entity frees the rest when it shuts down.
    template <typename T>
    engine::NativeArray<T>* GetNativeArray(int count) {
        return NativeArrayPool().Get<T>(count);
    }
    template <typename T>
    void ReleaseNativeArray(engine::NativeArray<T>* nativeArray) {
        NativeArrayPool().Release<T>(nativeArray);
    }
    void ReleaseAllNativeArray();
    // Null until the first GetNativeArray.
    const EntityNativeArrayPool* NativeArrayPoolIfCreated() const { return nativeArrayPool_.get(); }

    // Called by the hub while the entity is in its late / fixed set.
    void OnLateUpdate(float elapseSeconds, float realElapseSeconds) final;
    void OnFixedUpdate(float elapseSeconds, float realElapseSeconds) final;
    const std::string& FrameworkUpdateEntityName() const final { return Name(); }

    // The entity object on the same object, found at init.
    GameEntity* Entity() const { return entity_; }
    // Components still linked, detached ones that wait for the next pass included.
    int RunningComponentCount() const { return static_cast<int>(runningComponentLinkList_.size()); }
    bool LateUpdateEnabled() const { return lateUpdateEnabled_; }
    bool FixedUpdateEnabled() const { return fixedUpdateEnabled_; }

protected:
    // Caches the transform, finds the entity object and remembers the current parent; the
    // framework's default init work is not run.
    void OnInit(void* userData) override;
    // Not at shutdown: invisible, unavailable, back under the parent at init, every component
    // detached and unlinked, the channel cleared. At shutdown only the scratch buffers go.
    void OnHide(bool isShutdown, void* userData) override;
    void OnShow(void* userData) override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    using ComponentAction = void (*)(EntityComponentBase& component, float elapseSeconds,
                                     float realElapseSeconds);
    // Nodes recycle: cars gain and lose components all through a level.
    using ComponentList =
        std::list<EntityComponentBase*, engine::RecyclingAllocator<EntityComponentBase*>>;
    class CallScope;

    // Made once and shared by every entity, so a walk needs no closure.
    static void ComponentUpdateAction(EntityComponentBase& component, float elapseSeconds,
                                      float realElapseSeconds);
    static void ComponentLateUpdateAction(EntityComponentBase& component, float elapseSeconds,
                                          float realElapseSeconds);
    static void ComponentFixedUpdateAction(EntityComponentBase& component, float elapseSeconds,
                                           float realElapseSeconds);

    // One pass over the list: calls the action on attached components and unlinks detached
    // ones (setting componentListChanged_). The only place where components leave the list.
    void LoopRunningComponentLinkList(ComponentAction action, float elapseSeconds,
                                      float realElapseSeconds);
    void UpdateNeedFlags();
    void LeaveHubSets();
    void DisposeRetired();
    static void Dispose(EntityComponentBase* component);
    EntityNativeArrayPool& NativeArrayPool();

    // Components an entity holds at once at most (the player's car holds the most).
    static constexpr std::size_t kExpectedComponents = 32;

    ComponentList runningComponentLinkList_;
    std::unordered_map<
        std::int32_t, EntityComponentBase*, std::hash<std::int32_t>, std::equal_to<std::int32_t>,
        engine::RecyclingAllocator<std::pair<const std::int32_t, EntityComponentBase*>>>
        componentDic_;
    // Components out of the list that still wait to be disposed: the whole list after
    // RemoveAllComponents inside a component's call, and components added while hidden.
    ComponentList retiredComponents_;
    bool componentListChanged_ = false;
    bool lateUpdateEnabled_ = false;
    bool fixedUpdateEnabled_ = false;
    bool shutdown_ = false;
    // Component calls of this entity on the stack; disposal waits until it is 0.
    int callDepth_ = 0;
    // Grows whenever the list is emptied, so a walk knows its nodes are gone.
    std::uint32_t listEpoch_ = 0;
    std::unique_ptr<EntityNativeArrayPool> nativeArrayPool_;
    framework::EventPool<framework::GameEventArgs> componentEventPool_;
    GameEntity* entity_ = nullptr;
    LifeToken life_;
};

}  // namespace game
