/*
 * Publishes the framework's services through static handles and runs the late and fixed passes
 * over the entities that registered for them. Awake makes the object the current hub and hooks
 * service changes, and Start fetches the services already there. Adding and removing entities goes
 * through the current hub, so it has an effect only between Awake and destruction. Each pass reads
 * its two times once, copies its entity set and calls those still registered. The sets hold raw
 * pointers and own nothing, so an entity must be removed before it is freed.
 */
#include "game/kernel/Framework.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Time.h"
#include "framework/core/FrameworkEntry.h"
#include "framework/entity/EntityComponent.h"
#include "framework/event/EventComponent.h"
#include "framework/procedure/ProcedureComponent.h"
#include "framework/resource/BaseComponent.h"
#include "framework/resource/ResourceComponent.h"
#include "framework/scene/SceneComponent.h"
#include "framework/sound/SoundComponent.h"
#include "framework/ui/UIComponent.h"
#include "game/kernel/GameFailure.h"

namespace game {

Framework::Framework() = default;

Framework::~Framework() {
    // A newer hub may have taken over in Awake, and destroying the older one must not clear its
    // pointer.
    if (instance == this) {
        instance = nullptr;
    }
}

void Framework::Awake() {
    instance = this;
    // The handles follow the services from now on, so none of them outlives its service.
    framework::FrameworkEntry::SetServicesChangedCallback(&Framework::RefreshServiceHandles);
}

void Framework::Start() {
    RefreshServiceHandles();
}

void Framework::RefreshServiceHandles() {
    eventComponent = framework::FrameworkEntry::Get<framework::EventComponent>();
    procedureComponent = framework::FrameworkEntry::Get<framework::ProcedureComponent>();
    resourceComponent = framework::FrameworkEntry::Get<framework::ResourceComponent>();
    baseComponent = framework::FrameworkEntry::Get<framework::BaseComponent>();
    entityComponent = framework::FrameworkEntry::Get<framework::EntityComponent>();
    uiComponent = framework::FrameworkEntry::Get<framework::UIComponent>();
    sceneComponent = framework::FrameworkEntry::Get<framework::SceneComponent>();
    soundComponent = framework::FrameworkEntry::Get<framework::SoundComponent>();
}

// Clears static state only: the current hub and its entity sets stay as they are.
void Framework::ResetForTests() {
    // A failure of one case must not stop the saves of the next.
    GameFailure::ResetForTests();
    isApplicationQuitting = false;
    eventComponent = nullptr;
    procedureComponent = nullptr;
    resourceComponent = nullptr;
    baseComponent = nullptr;
    entityComponent = nullptr;
    uiComponent = nullptr;
    sceneComponent = nullptr;
    soundComponent = nullptr;
}

void Framework::OnApplicationQuit() {
    isApplicationQuitting = true;
}

bool Framework::Insert(EntitySet& set, IFrameworkUpdateEntity* entity) {
    if (Contains(set, entity)) {
        return false;
    }
    set.push_back(entity);
    return true;
}

bool Framework::Erase(EntitySet& set, IFrameworkUpdateEntity* entity) {
    auto found = std::find(set.begin(), set.end(), entity);
    if (found == set.end()) {
        return false;
    }
    // Erasing shifts later entries down instead of swapping in the last one, which keeps the join
    // order: [A, B, C] without A is [B, C], not [C, B].
    set.erase(found);
    return true;
}

// Compares addresses and never dereferences, so Walk can ask about an entity that was freed after
// its removal.
bool Framework::Contains(const EntitySet& set, const IFrameworkUpdateEntity* entity) {
    return std::find(set.begin(), set.end(), entity) != set.end();
}

bool Framework::IsInLateUpdateSet(const IFrameworkUpdateEntity* e) const {
    return Contains(lateUpdateEntities, e);
}

bool Framework::IsInFixedUpdateSet(const IFrameworkUpdateEntity* e) const {
    return Contains(fixedUpdateEntities, e);
}

void Framework::AddLateUpdateEntity(IFrameworkUpdateEntity* entityLogic) {
    // Without a hub the call is dropped, not queued: removing such an entity once a hub exists
    // throws.
    if (entityLogic == nullptr || instance == nullptr) {
        return;
    }
    if (!Insert(instance->lateUpdateEntities, entityLogic)) {
        throw std::runtime_error("重复添加entity" + entityLogic->FrameworkUpdateEntityName() +
                                 " 到late update列表");
    }
}

void Framework::RemoveLateUpdateEntity(IFrameworkUpdateEntity* entityLogic) {
    // Lets entities torn down after the hub remove themselves without an error.
    if (entityLogic == nullptr || instance == nullptr) {
        return;
    }
    if (!Erase(instance->lateUpdateEntities, entityLogic)) {
        throw std::runtime_error("移除不在late update列表中的entity" +
                                 entityLogic->FrameworkUpdateEntityName());
    }
}

void Framework::AddFixedUpdateEntity(IFrameworkUpdateEntity* entityLogic) {
    if (entityLogic == nullptr || instance == nullptr) {
        return;
    }
    if (!Insert(instance->fixedUpdateEntities, entityLogic)) {
        throw std::runtime_error("重复添加entity" + entityLogic->FrameworkUpdateEntityName() +
                                 " 到fixed update列表");
    }
}

void Framework::RemoveFixedUpdateEntity(IFrameworkUpdateEntity* entityLogic) {
    if (entityLogic == nullptr || instance == nullptr) {
        return;
    }
    if (!Erase(instance->fixedUpdateEntities, entityLogic)) {
        throw std::runtime_error("移除不在fixed update列表中的entity" +
                                 entityLogic->FrameworkUpdateEntityName());
    }
}

// With set [A, B, C], if A's call removes B and adds D, the snapshot still reads A, B, C: B fails
// the lookup and is skipped, C runs, and D waits for the next pass. Looping over the set itself
// would break, as push_back and erase can invalidate vector iterators. The caller's snapshot keeps
// its capacity between passes.
template <typename Call>
void Framework::Walk(const EntitySet& set, EntitySet& snapshot, Call call) {
    snapshot.assign(set.begin(), set.end());
    for (IFrameworkUpdateEntity* entity : snapshot) {
        if (Contains(set, entity)) {
            call(entity);
        }
    }
}

void Framework::LateUpdate() {
    if (lateUpdateEntities.empty()) {
        return;
    }
    const float elapse = engine::Time::DeltaTime();
    const float realElapse = engine::Time::UnscaledDeltaTime();
    Walk(lateUpdateEntities, lateSnapshot_,
         [&](IFrameworkUpdateEntity* e) { e->OnLateUpdate(elapse, realElapse); });
}

void Framework::FixedUpdate() {
    if (fixedUpdateEntities.empty()) {
        return;
    }
    const float elapse = engine::Time::FixedDeltaTime();
    const float realElapse = engine::Time::FixedUnscaledDeltaTime();
    Walk(fixedUpdateEntities, fixedSnapshot_,
         [&](IFrameworkUpdateEntity* e) { e->OnFixedUpdate(elapse, realElapse); });
}

}  // namespace game
