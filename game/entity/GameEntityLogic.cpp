/*
 * Runs an entity as a priority-ordered list of components with an id table beside it for lookups.
 * Adding links a component in both; removing one takes it out of the table and detaches it, and a
 * later pass that is not nested in another component call unlinks and disposes it. Removing all
 * moves the whole list to the retired list instead, which is emptied when the outermost component
 * call returns. Attaching and updating depend on the entity being available, so hiding switches
 * that off before it detaches anything.
 */
#include "game/entity/GameEntityLogic.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/entity/GameEntity.h"
#include "game/kernel/Framework.h"
#include "game/kernel/TypeName.h"

namespace game {

// Marks a component call of this entity as in progress. Components are disposed only when the
// outermost scope closes, so none is freed under a call of its own.
class GameEntityLogic::CallScope {
public:
    explicit CallScope(GameEntityLogic& entity) : entity_(entity) { ++entity_.callDepth_; }
    // Runs on an exception too, so the count stays balanced when a component call throws. Example:
    // a pass (depth 1) in which a component fires an inner event (depth 2) frees nothing when the
    // event ends at 1, and disposes when the pass ends at 0.
    ~CallScope() {
        if (--entity_.callDepth_ == 0) {
            entity_.DisposeRetired();
        }
    }
    CallScope(const CallScope&) = delete;
    CallScope& operator=(const CallScope&) = delete;

private:
    GameEntityLogic& entity_;
};

GameEntityLogic::GameEntityLogic()
    : componentEventPool_(framework::EventPoolMode::AllowNoHandler |
                          framework::EventPoolMode::AllowMultiHandler) {
    // Room for every component an entity holds at once, so attaching one mid-level never
    // regrows the table.
    componentDic_.reserve(kExpectedComponents);
}

GameEntityLogic::~GameEntityLogic() {
    try {
        // The hub was given this pointer and must drop it before the object goes. An exception may
        // not leave a destructor, so it is logged instead.
        LeaveHubSets();
    } catch (const std::exception& e) {
        engine::Log::Error(e.what());
    }
    // Components still linked join those already retired, so one loop clears every owner and one
    // call disposes them all. No detach is called here.
    retiredComponents_.splice(retiredComponents_.end(), runningComponentLinkList_);
    componentDic_.clear();
    for (EntityComponentBase* component : retiredComponents_) {
        component->SetOwnerEntity(nullptr);
    }
    callDepth_ = 0;
    DisposeRetired();
}

void GameEntityLogic::ComponentUpdateAction(EntityComponentBase& component, float elapseSeconds,
                                            float realElapseSeconds) {
    component.OnEntityUpdate(elapseSeconds, realElapseSeconds);
}

void GameEntityLogic::ComponentLateUpdateAction(EntityComponentBase& component, float elapseSeconds,
                                                float realElapseSeconds) {
    // One component with the need puts the whole entity in the hub's late set, so each component
    // is asked again here.
    if (component.NeedLateUpdate()) {
        component.OnEntityLateUpdate(elapseSeconds, realElapseSeconds);
    }
}

void GameEntityLogic::ComponentFixedUpdateAction(EntityComponentBase& component,
                                                 float elapseSeconds, float realElapseSeconds) {
    if (component.NeedFixedUpdate()) {
        component.OnEntityFixedUpdate(elapseSeconds, realElapseSeconds);
    }
}

void GameEntityLogic::AddComponent(EntityComponentBase* component) {
    if (component == nullptr) {
        return;
    }
    // A detached component keeps its owner until a pass unlinks it. Linking it a second time in
    // that state would get it disposed twice.
    if (component->Available() || component->OwnerEntity() != nullptr) {
        throw std::logic_error("组件 " + TypeFullNameOf(*component) + " 已附加到实体,不能再次附加");
    }
    if (!Available()) {
        retiredComponents_.push_back(component);
        return;
    }
    const std::int32_t priority = component->Priority();
    // Stops at the first strictly greater priority, which keeps equal ones in attach order: with
    // 10, 20, 20, 30 in the list, a new 20 goes in front of the 30.
    auto position =
        std::find_if(runningComponentLinkList_.begin(), runningComponentLinkList_.end(),
                     [priority](const EntityComponentBase* c) { return c->Priority() > priority; });
    runningComponentLinkList_.insert(position, component);

    const std::int32_t id = component->ID();
    auto [entry, added] = componentDic_.emplace(id, component);
    if (!added) {
        // The rejected node stays linked and is unlinked and disposed by the next pass.
        throw std::invalid_argument("实体" + Name() + " 重复添加组件 " +
                                    TypeFullNameOf(*component) + ",ID " + std::to_string(id) +
                                    " 已被 " + TypeFullNameOf(*entry->second) + " 占用");
    }
    try {
        component->SetOwnerEntity(this);
    } catch (...) {
        // Gives the id back; the node itself stays in the list.
        componentDic_.erase(id);
        throw;
    }
    // The attach may remove this very component or all of them; the open scope keeps it allocated
    // until the call has returned.
    CallScope scope(*this);
    component->OnComponentAttach();
    componentListChanged_ = true;
}

void GameEntityLogic::RemoveComponent(EntityComponentBase* component) {
    if (component != nullptr) {
        RemoveComponent(component->ID());
    }
}

void GameEntityLogic::RemoveComponent(std::int32_t componentId) {
    if (!Available()) {
        return;
    }
    auto it = componentDic_.find(componentId);
    if (it == componentDic_.end()) {
        return;
    }
    EntityComponentBase* component = it->second;
    // Out of the map first, so a detach that attaches a replacement finds the id free.
    componentDic_.erase(it);
    CallScope scope(*this);
    // The node stays linked after this. componentListChanged_ is raised by the pass that unlinks
    // it, not here.
    component->OnComponentDetach();
}

void GameEntityLogic::RemoveAllComponents() {
    // The guard is needed for the loop below: begin() of an empty list is its own end, which the
    // splice does not move, so the loop would never meet the retired list's end.
    if (!runningComponentLinkList_.empty()) {
        componentDic_.clear();
        const auto first = runningComponentLinkList_.begin();
        // Splicing keeps the nodes (and any walk's place in them) alive until disposal.
        retiredComponents_.splice(retiredComponents_.end(), runningComponentLinkList_);
        ++listEpoch_;
        CallScope scope(*this);
        // Starts at the first moved node, so components retired earlier are left alone. One that a
        // detach adds while the entity is unavailable lands at the back and is visited as well.
        for (auto it = first; it != retiredComponents_.end(); ++it) {
            EntityComponentBase* component = *it;
            // A component removed earlier but not yet unlinked has had its detach and must not get
            // a second one.
            if (component->Available()) {
                component->OnComponentDetach();
            }
            component->SetOwnerEntity(nullptr);
        }
    }
    // Cleared after the detach calls, so handlers they subscribe are dropped as well.
    componentEventPool_.Clear();
    LeaveHubSets();
}

std::vector<EntityComponentBase*> GameEntityLogic::AttachedComponents() const {
    std::vector<EntityComponentBase*> attached;
    for (EntityComponentBase* component : runningComponentLinkList_) {
        // Detached ones wait in the list for the next pass; a rejected duplicate is not in the
        // id table.
        auto entry = componentDic_.find(component->ID());
        if (component->Available() && entry != componentDic_.end() && entry->second == component) {
            attached.push_back(component);
        }
    }
    return attached;
}

bool GameEntityLogic::ContainComponent(std::int32_t componentId) const {
    return GetComponent(componentId) != nullptr;
}

EntityComponentBase* GameEntityLogic::GetComponent(std::int32_t componentId) const {
    auto it = componentDic_.find(componentId);
    // An entry is in the table before its attach has run, so being found is not enough.
    return it != componentDic_.end() && it->second->Available() ? it->second : nullptr;
}

void GameEntityLogic::SubscribeEntityInnerEvent(int eventId, const EventHandler& handler) {
    componentEventPool_.Subscribe(eventId, handler);
}

void GameEntityLogic::UnSubscribeEntityInnerEvent(int eventId, const EventHandler& handler) {
    componentEventPool_.Unsubscribe(eventId, handler);
}

void GameEntityLogic::FireComponentInnerEvent(void* sender, framework::GameEventArgs* e) {
    // Handlers are component methods, so this counts as a component call.
    CallScope scope(*this);
    componentEventPool_.FireNow(sender, e);
}

void GameEntityLogic::ReleaseAllNativeArray() {
    if (nativeArrayPool_) {
        nativeArrayPool_->ReleaseAll();
    }
}

EntityNativeArrayPool& GameEntityLogic::NativeArrayPool() {
    if (!nativeArrayPool_) {
        nativeArrayPool_ = std::make_unique<EntityNativeArrayPool>();
    }
    return *nativeArrayPool_;
}

void GameEntityLogic::LoopRunningComponentLinkList(ComponentAction action, float elapseSeconds,
                                                   float realElapseSeconds) {
    // A walk nested in another component call must not unlink: the outer call may be
    // standing on the very node.
    const bool mayUnlink = callDepth_ == 0;
    const std::uint32_t epoch = listEpoch_;
    CallScope scope(*this);
    auto it = runningComponentLinkList_.begin();
    while (it != runningComponentLinkList_.end()) {
        EntityComponentBase* component = *it;
        if (component->Available()) {
            action(*component, elapseSeconds, realElapseSeconds);
            // The action emptied the list, and the current node now belongs to the retired list.
            // Stepping on from it would follow that list and never reach this one's end.
            if (epoch != listEpoch_) {
                return;
            }
            // Taken after the call, so a component attached right behind this one runs too.
            ++it;
        } else if (mayUnlink) {
            it = runningComponentLinkList_.erase(it);
            // Cleared before disposal, because AddComponent refuses a component that still has an
            // owner, and a pooled one may be used again.
            component->SetOwnerEntity(nullptr);
            Dispose(component);
            // The unlinked component may have been the last to need late or fixed updates. When a
            // late or fixed pass unlinks it, the next OnUpdate does the recount.
            componentListChanged_ = true;
        } else {
            ++it;
        }
    }
}

void GameEntityLogic::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    if (Available()) {
        LoopRunningComponentLinkList(&ComponentUpdateAction, elapseSeconds, realElapseSeconds);
        // Tested after the pass, so attaches and unlinks made during it count in the same frame.
        if (componentListChanged_) {
            UpdateNeedFlags();
        }
    }
    componentListChanged_ = false;
}

void GameEntityLogic::OnLateUpdate(float elapseSeconds, float realElapseSeconds) {
    if (Available()) {
        LoopRunningComponentLinkList(&ComponentLateUpdateAction, elapseSeconds, realElapseSeconds);
    }
}

void GameEntityLogic::OnFixedUpdate(float elapseSeconds, float realElapseSeconds) {
    if (Available()) {
        LoopRunningComponentLinkList(&ComponentFixedUpdateAction, elapseSeconds, realElapseSeconds);
    }
}

void GameEntityLogic::UpdateNeedFlags() {
    bool needLate = false;
    bool needFixed = false;
    for (const EntityComponentBase* component : runningComponentLinkList_) {
        // Detached components still in the list must not keep the entity in a hub set.
        if (component->Available()) {
            needLate = needLate || component->NeedLateUpdate();
            needFixed = needFixed || component->NeedFixedUpdate();
        }
    }
    // The hub hears of changes only. Example: the flag is false and one of three components needs
    // late updates, so the entity is added once; a recount with the same result calls nothing.
    if (needLate != lateUpdateEnabled_) {
        lateUpdateEnabled_ = needLate;
        if (needLate) {
            Framework::AddLateUpdateEntity(this);
        } else {
            Framework::RemoveLateUpdateEntity(this);
        }
    }
    if (needFixed != fixedUpdateEnabled_) {
        fixedUpdateEnabled_ = needFixed;
        if (needFixed) {
            Framework::AddFixedUpdateEntity(this);
        } else {
            Framework::RemoveFixedUpdateEntity(this);
        }
    }
}

// Each flag is cleared as its set is left, so a repeated call, as from OnDisable and then
// OnDestroy, does nothing.
void GameEntityLogic::LeaveHubSets() {
    if (lateUpdateEnabled_) {
        lateUpdateEnabled_ = false;
        Framework::RemoveLateUpdateEntity(this);
    }
    if (fixedUpdateEnabled_) {
        fixedUpdateEnabled_ = false;
        Framework::RemoveFixedUpdateEntity(this);
    }
}

void GameEntityLogic::DisposeRetired() {
    while (!retiredComponents_.empty()) {
        EntityComponentBase* component = retiredComponents_.front();
        // Unlinked before disposal, so a disposal that leads back here does not meet the same
        // component again.
        retiredComponents_.pop_front();
        Dispose(component);
    }
}

void GameEntityLogic::Dispose(EntityComponentBase* component) {
    // Components may come from the reference pool or from plain new, and each has to go back the
    // way it came.
    if (framework::ReferencePool::IsInUse(component)) {
        framework::ReferencePool::Release(component);
    } else {
        delete component;
    }
}

void GameEntityLogic::OnInit(void* userData) {
    // Must come first: the parent below is read through the cached transform.
    CacheTransform();
    entity_ = GetGameObject().GetComponent<GameEntity>();
    SetParentAtInit(CachedTransform()->Parent());
}

void GameEntityLogic::OnShow(void* userData) {
    shutdown_ = false;
    // Disposes what was added while the entity was hidden. If a component call is still open, its
    // scope does this on closing.
    if (callDepth_ == 0) {
        DisposeRetired();
    }
    framework::EntityLogic::OnShow(userData);
}

void GameEntityLogic::OnHide(bool isShutdown, void* userData) {
    if (isShutdown) {
        // Makes the later OnDisable and OnDestroy skip the detach calls.
        shutdown_ = true;
        ReleaseAllNativeArray();
        return;
    }
    SetVisible(false);
    // Must precede RemoveAllComponents: a component that a detach tries to attach is then retired
    // instead of being linked to a hidden entity.
    SetAvailable(false);
    if (engine::Transform* transform = CachedTransform()) {
        transform->SetParent(ParentAtInit());
    }
    RemoveAllComponents();
    componentEventPool_.Clear();
}

void GameEntityLogic::OnDisable() {
    framework::EntityLogic::OnDisable();
    // An entity destroyed while shown drops its components now, while its body parts still
    // exist: their detach resets those parts, and the children go before OnDestroy.
    if (IsDestroying() && !shutdown_) {
        RemoveAllComponents();
    }
}

void GameEntityLogic::OnDestroy() {
    // After a shutdown hide the services the components talk to are going away, so the
    // components are only dropped (by the destructor); otherwise they get their detach.
    if (!shutdown_) {
        // If OnDisable has already removed them, the list is empty and no component is detached
        // twice.
        RemoveAllComponents();
    }
}

}  // namespace game
