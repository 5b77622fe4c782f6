/*
 * Gives the game static access to the framework's services and passes late and fixed updates on to
 * the entities that asked for them. Awake publishes the instance and hooks the service callback,
 * and Start fills the handles for the first time if no service change has done so already.
 * Entities sign in and out through the Add and Remove calls, which work on the current instance's
 * two sets. Each engine tick then walks one of those sets.
 */
#include "game/core/Framework.h"

#include <stdexcept>

#include "engine/core/Time.h"
#include "framework/core/FrameworkEntry.h"
#include "framework/event/EventComponent.h"
#include "framework/procedure/ProcedureComponent.h"
#include "framework/resource/BaseComponent.h"
#include "framework/resource/ResourceComponent.h"
#include "framework/scene/SceneComponent.h"
#include "framework/sound/SoundComponent.h"
#include "framework/ui/UIComponent.h"
#include "game/entity/CustomEntityComponent.h"
#include "game/entity/GameEntityLogic.h"

namespace game {

Framework::Framework() = default;

Framework::~Framework() {
    // If a newer Framework has already taken over in Awake, destroying the older one must not
    // clear the newer one's pointer.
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
    entityComponent = framework::FrameworkEntry::Get<CustomEntityComponent>();
    uiComponent = framework::FrameworkEntry::Get<framework::UIComponent>();
    sceneComponent = framework::FrameworkEntry::Get<framework::SceneComponent>();
    soundComponent = framework::FrameworkEntry::Get<framework::SoundComponent>();
}

// Resets the quitting flag and the service handles only; the instance, its entity sets and the
// registered callback stay as they are.
void Framework::ResetForTests() {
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

void Framework::AddLateUpdateEntity(GameEntityLogic* entityLogic) {
    if (entityLogic == nullptr || instance == nullptr) {
        return;
    }
    // A second insert leaves the set unchanged and throws, so an unbalanced sign-in shows up at
    // the call that caused it.
    if (!instance->lateUpdateEntities.insert(entityLogic).second) {
        throw std::runtime_error("重复添加entity" + entityLogic->Name() + " 到late update列表");
    }
}

void Framework::RemoveLateUpdateEntity(GameEntityLogic* entityLogic) {
    // Without an instance the call is ignored, so an entity that goes away after the framework
    // does not run into the exception below.
    if (entityLogic == nullptr || instance == nullptr) {
        return;
    }
    if (instance->lateUpdateEntities.erase(entityLogic) == 0) {
        throw std::runtime_error("移除不在late update列表中的entity" + entityLogic->Name());
    }
}

void Framework::AddFixedUpdateEntity(GameEntityLogic* entityLogic) {
    if (entityLogic == nullptr || instance == nullptr) {
        return;
    }
    if (!instance->fixedUpdateEntities.insert(entityLogic).second) {
        throw std::runtime_error("重复添加entity" + entityLogic->Name() + " 到fixed update列表");
    }
}

void Framework::RemoveFixedUpdateEntity(GameEntityLogic* entityLogic) {
    if (entityLogic == nullptr || instance == nullptr) {
        return;
    }
    if (instance->fixedUpdateEntities.erase(entityLogic) == 0) {
        throw std::runtime_error("移除不在fixed update列表中的entity" + entityLogic->Name());
    }
}

// Walks a copy because a call may add or remove entities, which could invalidate iterators into
// the set itself. The membership test skips an entity that an earlier call removed, comparing only
// its pointer, so it may already be destroyed. If A runs first among A, B and C, removes C and
// adds D, then B still runs, C is skipped and D waits for the next pass.
template <typename Call>
void Framework::Walk(const std::unordered_set<GameEntityLogic*>& set,
                     std::vector<GameEntityLogic*>& snapshot, Call call) {
    snapshot.assign(set.begin(), set.end());
    for (GameEntityLogic* entity : snapshot) {
        if (set.contains(entity)) {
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
    // Late and fixed walks each have their own snapshot buffer, which keeps its capacity between
    // passes, so a steady number of entities needs no new allocation.
    Walk(lateUpdateEntities, lateSnapshot_,
         [&](GameEntityLogic* e) { e->OnLateUpdate(elapse, realElapse); });
}

void Framework::FixedUpdate() {
    if (fixedUpdateEntities.empty()) {
        return;
    }
    // Both times are read once before the walk, so each entity in the pass gets the same step.
    const float elapse = engine::Time::FixedDeltaTime();
    const float realElapse = engine::Time::FixedUnscaledDeltaTime();
    Walk(fixedUpdateEntities, fixedSnapshot_,
         [&](GameEntityLogic* e) { e->OnFixedUpdate(elapse, realElapse); });
}

}  // namespace game
