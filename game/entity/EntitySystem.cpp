/*
 * Runs each show request from id to callback. ShowEntity stores the callbacks in a pooled record,
 * lists it in inFlight_ and passes it to the manager as user data; the hub's success or failure
 * event carries the pointer back, and TakeRecord matches it against the list. A record leaves the
 * list through an event, a cancel or a request that throws, and is released to the pool there.
 * OnEnable must have subscribed the handlers before results can reach the callbacks.
 */
#include "game/entity/EntitySystem.h"

#include <algorithm>
#include <utility>

#include "engine/assets/AssetDatabase.h"

#include "framework/core/FrameworkEntry.h"
#include "framework/entity/EntityComponent.h"
#include "framework/entity/EntityEvents.h"
#include "framework/event/EventComponent.h"
#include "game/entity/GameEntity.h"
#include "game/entity/GameEntityLogic.h"
#include "game/kernel/GameLogicException.h"
#include "game/utility/AssetPathUtility.h"

namespace game {
namespace {

// Recorded with each request; the desktop loader reads files in request order and has no
// queue for it to reorder.
constexpr int kShowEntityPriority = 1;

}  // namespace

// Through the variant resolver: a variant that replaces a template supplies its own copy.
std::string EntitySystem::DefaultEntityAssetPath(const std::string& entityAssetPath) {
    return AssetPathUtility::GetEntityAssetPath(entityAssetPath);
}

EntitySystem::EntitySystem() : resolver_(&EntitySystem::DefaultEntityAssetPath) {}

framework::EntityComponent* EntitySystem::Manager() {
    // Looked up each time rather than through the hub's handle, which outlives a shutdown.
    return framework::FrameworkEntry::Get<framework::EntityComponent>();
}

// An empty resolver restores the default. The remembered paths came from the previous resolver, so
// they are dropped with it.
void EntitySystem::SetEntityAssetPathResolver(AssetPathResolver resolver) {
    resolver_ = resolver ? std::move(resolver) : AssetPathResolver(&DefaultEntityAssetPath);
    resolvedPaths_.Clear();
}

const std::string& EntitySystem::ResolveEntityAssetPath(const std::string& entityAssetPath) const {
    return resolvedPaths_.Get(entityAssetPath, resolver_);
}

// Keeps the hub it subscribed to, so OnDisable can tell whether that same hub is still registered.
void EntitySystem::OnEnable() {
    SystemBase::OnEnable();
    subscribedHub_ = framework::FrameworkEntry::Get<framework::EventComponent>();
    if (subscribedHub_ != nullptr) {
        using Handler = framework::EventComponent::Handler;
        subscribedHub_->Subscribe(framework::ShowEntitySuccessEventArgs::UniqueId(),
                                  Handler::Create<&EntitySystem::OnShowEntitySuccess>(this));
        subscribedHub_->Subscribe(framework::ShowEntityFailureEventArgs::UniqueId(),
                                  Handler::Create<&EntitySystem::OnShowEntityFailure>(this));
    }
}

void EntitySystem::OnDisable() {
    SystemBase::OnDisable();
    // The hub may already be gone when the game shuts down.
    if (subscribedHub_ != nullptr &&
        framework::FrameworkEntry::Get<framework::EventComponent>() == subscribedHub_) {
        using Handler = framework::EventComponent::Handler;
        // The handler is built again from the same method and object and must compare equal to the
        // subscribed one. Check comes first so that only a handler still registered is
        // unsubscribed.
        if (subscribedHub_->Check(framework::ShowEntitySuccessEventArgs::UniqueId(),
                                  Handler::Create<&EntitySystem::OnShowEntitySuccess>(this))) {
            subscribedHub_->Unsubscribe(framework::ShowEntitySuccessEventArgs::UniqueId(),
                                        Handler::Create<&EntitySystem::OnShowEntitySuccess>(this));
        }
        if (subscribedHub_->Check(framework::ShowEntityFailureEventArgs::UniqueId(),
                                  Handler::Create<&EntitySystem::OnShowEntityFailure>(this))) {
            subscribedHub_->Unsubscribe(framework::ShowEntityFailureEventArgs::UniqueId(),
                                        Handler::Create<&EntitySystem::OnShowEntityFailure>(this));
        }
    }
    subscribedHub_ = nullptr;
}

std::int32_t EntitySystem::ShowEntity(const std::string& entityAssetPath,
                                      const std::string& groupName,
                                      ShowCompleteCallback onShowComplete,
                                      ShowFailureCallback onShowFailure) {
    framework::EntityComponent* manager = Manager();
    if (manager == nullptr) {
        throw GameLogicException("没有实体管理器, 无法显示实体 " + entityAssetPath);
    }
    auto* record = framework::ReferencePool::Acquire<ShowEntityCallbacks>();
    record->onShowComplete = std::move(onShowComplete);
    record->onShowFailure = std::move(onShowFailure);
    // The id is counted before the manager is asked, so a request that throws still uses one up:
    // if the third request fails, the next gets 4.
    const std::int32_t id = ++entityId_;
    record->entityId = id;
    // Listed before the manager is called, so a result reported from inside that call would
    // already find its record.
    inFlight_.push_back(record);
    try {
        manager->ShowEntity(id, nullptr, ResolveEntityAssetPath(entityAssetPath), groupName,
                            kShowEntityPriority, record);
    } catch (...) {
        // Undoes the listing when path resolving or the manager throws, so no record stays behind;
        // the caller hears of it through the exception.
        inFlight_.erase(std::find(inFlight_.begin(), inFlight_.end(), record));
        framework::ReferencePool::Release(record);
        throw;
    }
    return id;
}

int EntitySystem::WarmEntityInstances(const std::string& entityAssetPath,
                                      const std::string& groupName, int count) {
    framework::EntityComponent* manager = Manager();
    if (manager == nullptr) {
        return 0;
    }
    return manager->WarmEntityInstances(ResolveEntityAssetPath(entityAssetPath), groupName, count);
}

int EntitySystem::FreeWarmInstances(const std::string& groupName) {
    framework::EntityComponent* manager = Manager();
    return manager != nullptr ? manager->FreeWarmInstances(groupName) : 0;
}

bool EntitySystem::IsEntityLoading(std::int32_t entityId) const {
    framework::EntityComponent* manager = Manager();
    return manager != nullptr && manager->IsLoadingEntity(entityId);
}

void EntitySystem::HideEntity(std::int32_t entityId) {
    framework::EntityComponent* manager = Manager();
    if (manager == nullptr) {
        return;
    }
    // Asked before hiding, because the cancel ends the loading state that decides whether a record
    // has to be collected below.
    const bool wasLoading = manager->IsLoadingEntity(entityId);
    manager->HideEntity(entityId);
    if (!wasLoading) {
        return;
    }
    // A cancelled request never reports, so its record comes back here.
    for (auto it = inFlight_.begin(); it != inFlight_.end(); ++it) {
        ShowEntityCallbacks* record = *it;
        // Matched by id, as no event brings the record pointer here.
        if (record->entityId == entityId) {
            inFlight_.erase(it);
            // The callback is moved out before the release, since the pool's reset empties the
            // record. It runs last because it may call back into this system and change inFlight_,
            // so the loop must not go on after it.
            ShowFailureCallback onShowFailure = std::move(record->onShowFailure);
            framework::ReferencePool::Release(record);
            if (onShowFailure) {
                onShowFailure();
            }
            return;
        }
    }
}

void EntitySystem::HideEntity(GameEntityLogic* entityLogic) {
    framework::EntityComponent* manager = Manager();
    if (entityLogic == nullptr || manager == nullptr) {
        return;
    }
    // The entity's own id is tried first and kept only if the manager maps it back to this same
    // logic; otherwise the manager is asked for the id by logic. Zero means no entity, as ids
    // handed out here start at 1.
    std::int32_t id = entityLogic->Entity() != nullptr ? entityLogic->Entity()->Id() : 0;
    if (manager->GetEntityLogic(id) != entityLogic) {
        id = manager->GetEntityId(entityLogic);
    }
    if (id != 0) {
        manager->HideEntity(id);
    }
}

EntitySystem::ShowEntityCallbacks* EntitySystem::TakeRecord(void* userData) {
    auto* record = static_cast<ShowEntityCallbacks*>(userData);
    // Only pointers found in the list are ours; others are never dereferenced.
    auto it = std::find(inFlight_.begin(), inFlight_.end(), record);
    if (it == inFlight_.end()) {
        return nullptr;
    }
    inFlight_.erase(it);
    return record;
}

void EntitySystem::OnShowEntitySuccess(void* sender, framework::GameEventArgs& e) {
    if (e.Id() != framework::ShowEntitySuccessEventArgs::UniqueId()) {
        return;
    }
    // The cast is unchecked and relies on the id test above.
    auto& success = static_cast<framework::ShowEntitySuccessEventArgs&>(e);
    // Null means a show requested elsewhere, or one whose record was already taken; both are
    // ignored.
    ShowEntityCallbacks* record = TakeRecord(success.UserData());
    if (record == nullptr) {
        return;
    }
    // The record goes back first: the callback may show the next entity and reuse it.
    ShowCompleteCallback onShowComplete = std::move(record->onShowComplete);
    framework::ReferencePool::Release(record);
    if (onShowComplete) {
        // The callback gets null when the shown entity's logic is not a GameEntityLogic, so it
        // must test its argument.
        onShowComplete(dynamic_cast<GameEntityLogic*>(success.Logic()));
    }
}

// Takes the same path as success, with the id test, the lookup and the release before the
// callback, so onShowFailure may request another show at once.
void EntitySystem::OnShowEntityFailure(void* sender, framework::GameEventArgs& e) {
    if (e.Id() != framework::ShowEntityFailureEventArgs::UniqueId()) {
        return;
    }
    auto& failure = static_cast<framework::ShowEntityFailureEventArgs&>(e);
    ShowEntityCallbacks* record = TakeRecord(failure.UserData());
    if (record == nullptr) {
        return;
    }
    ShowFailureCallback onShowFailure = std::move(record->onShowFailure);
    framework::ReferencePool::Release(record);
    if (onShowFailure) {
        onShowFailure();
    }
}

}  // namespace game
