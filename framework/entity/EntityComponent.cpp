/*
 * Shows and hides entities by integer id, built from templates and pooled by group. A show becomes
 * a request in the loading list: it either claims a pooled instance, which Update delivers, or
 * waits for a load whose callback builds a new one. Both paths end in ShowInstance, which
 * initialises the entity, lists it as shown and fires the success event; a failed load or build is
 * logged and fires the failure event. The groups own the instances, while the request and shown
 * lists hold plain pointers to them.
 */
#include "framework/entity/EntityComponent.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Template.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "framework/core/FrameworkEntry.h"
#include "framework/core/GameFrameworkException.h"
#include "framework/entity/Entity.h"
#include "framework/entity/EntityEvents.h"
#include "framework/entity/EntityLogic.h"
#include "framework/event/EventComponent.h"
#include "framework/resource/ResourceComponent.h"

namespace framework {
namespace {

// Scenes may be torn down before the services (tests, quitting), so objects are checked
// against the world before the manager touches them again.
bool IsAlive(const engine::GameObject* object) {
    if (object == nullptr) {
        return false;
    }
    // The pointer is only compared with the world's objects and never followed, so it may be that
    // of an object already freed. The cost is a walk over the world's objects.
    for (const auto& live : engine::World::Instance().Objects()) {
        if (live.get() == object) {
            return !live->IsDestroying();
        }
    }
    return false;
}

}  // namespace

EntityComponent::EntityComponent()
    : helper_(std::make_unique<EntityHelper>()), token_(std::make_shared<Token>()) {
    // Load callbacks hold the token weakly instead of a pointer to this component, since a load
    // may end after the component is gone.
    token_->owner = this;
    // Room for the reuses of a few frames, so the first ones of a level do not allocate.
    constexpr std::size_t kReuseRoom = 8;
    pendingReuse_.reserve(kReuseRoom);
    dueReuse_.reserve(kReuseRoom);
}

EntityComponent::~EntityComponent() {
    // For a callback that has already locked the token: it then sees no owner and does not call
    // in.
    token_->owner = nullptr;
}

void EntityComponent::SetEntityHelper(std::unique_ptr<EntityHelper> helper) {
    if (!helper) {
        throw GameFrameworkException("Entity helper is invalid.");
    }
    helper_ = std::move(helper);
}

engine::GameObject* EntityComponent::EntityRoot() {
    if (!IsAlive(entityRoot_)) {
        entityRoot_ = engine::GameObject::Create("Entity", &engine::World::Instance().StartScene());
    }
    return entityRoot_;
}

bool EntityComponent::AddEntityGroup(const std::string& entityGroupName,
                                     float instanceAutoReleaseInterval, int instanceCapacity,
                                     float instanceExpireTime, int priority) {
    if (entityGroupName.empty()) {
        throw GameFrameworkException("Entity group name is invalid.");
    }
    // An existing group is left as it is, with its own settings, even when other values are
    // passed.
    if (HasEntityGroup(entityGroupName)) {
        return false;
    }
    engine::GameObject* helper = engine::GameObject::Create(
        "Entity Group - " + entityGroupName, &engine::World::Instance().StartScene());
    helper->GetTransform().SetParent(&EntityRoot()->GetTransform(), false);
    groups_.push_back(std::make_unique<EntityGroup>(entityGroupName, instanceAutoReleaseInterval,
                                                    instanceCapacity, instanceExpireTime, priority,
                                                    helper));
    return true;
}

bool EntityComponent::HasEntityGroup(const std::string& entityGroupName) const {
    return GetEntityGroup(entityGroupName) != nullptr;
}

EntityGroup* EntityComponent::GetEntityGroup(const std::string& entityGroupName) const {
    for (const auto& group : groups_) {
        if (group->Name() == entityGroupName) {
            return group.get();
        }
    }
    return nullptr;
}

// The argument checks run before anything changes, so a show they reject leaves no request behind.
// An id may be used again only once it is neither shown nor loading.
void EntityComponent::ShowEntity(std::int32_t entityId, const std::type_info* entityLogicType,
                                 const std::string& entityAssetName,
                                 const std::string& entityGroupName, int priority, void* userData) {
    if (entityAssetName.empty()) {
        throw GameFrameworkException("Entity asset name is invalid.");
    }
    if (HasEntity(entityId)) {
        throw GameFrameworkException("Entity id '" + std::to_string(entityId) +
                                     "' is already exist.");
    }
    if (IsLoadingEntity(entityId)) {
        throw GameFrameworkException("Entity '" + std::to_string(entityId) +
                                     "' is already being loaded.");
    }
    EntityGroup* group = GetEntityGroup(entityGroupName);
    if (group == nullptr) {
        throw GameFrameworkException("Entity group '" + entityGroupName + "' is not exist.");
    }

    LoadingEntity request;
    request.entityId = entityId;
    // The serial tells apart requests that share an id. If id 7 is asked for with serial 3,
    // hidden, and asked for again with serial 4, the first load finds serial 4 in the list and
    // gives its template back.
    request.serial = nextSerial_++;
    request.group = group;
    request.userData = userData;
    request.startTime = clock_;

    // The instance is claimed now but shown by Update, so on this path ShowEntity returns before
    // the entity's callbacks run.
    if (EntityInstance* reused = group->Spawn(entityAssetName)) {
        request.reused = reused;
        pendingReuse_.emplace_back(entityId, request.serial);
        loading_.push_back(std::move(request));
        return;
    }

    auto* resources = FrameworkEntry::Get<ResourceComponent>();
    if (resources == nullptr) {
        throw GameFrameworkException("Resource component is invalid.");
    }
    request.assetPath = entityAssetName;
    const std::uint32_t serial = request.serial;
    // Listed before the load starts, so a callback that came from inside LoadAsset would already
    // find its request.
    loading_.push_back(std::move(request));
    std::weak_ptr<Token> token = token_;
    engine::LoadCallbacks callbacks;
    callbacks.onSuccess = [token, entityId, serial](const std::string&, engine::Asset* asset,
                                                    float duration, void*) {
        std::shared_ptr<Token> alive = token.lock();
        if (!alive || alive->owner == nullptr) {
            // The load still brought a reference that nobody else would give back; with the
            // component gone it goes straight to the database.
            engine::AssetDatabase::Instance().UnloadAsset(asset);
            return;
        }
        alive->owner->OnLoadSuccess(entityId, serial, asset, duration);
    };
    callbacks.onFailure = [token, entityId, serial](const std::string&, const std::string& message,
                                                    void*) {
        std::shared_ptr<Token> alive = token.lock();
        if (alive && alive->owner != nullptr) {
            alive->owner->OnLoadFailure(entityId, serial, message);
        }
    };
    try {
        resources->LoadAsset(entityAssetName, engine::Template::StaticType(), std::move(callbacks));
    } catch (...) {
        // Otherwise the id would count as loading and the next show of it would throw.
        loading_.erase(FindLoading(entityId));
        throw;
    }
}

// Tops the group up to count instances of one template: with an InstanceCount of 2 and a count of
// 5 it builds 3 and returns 3. It stops at the first one that cannot be built, so the result may
// be lower.
int EntityComponent::WarmEntityInstances(const std::string& entityAssetName,
                                         const std::string& entityGroupName, int count) {
    if (entityAssetName.empty()) {
        throw GameFrameworkException("Entity asset name is invalid.");
    }
    EntityGroup* group = GetEntityGroup(entityGroupName);
    if (group == nullptr) {
        throw GameFrameworkException("Entity group '" + entityGroupName + "' is not exist.");
    }
    int built = 0;
    for (int have = group->InstanceCount(entityAssetName); have < count; ++have) {
        auto instance = std::make_unique<EntityInstance>();
        instance->assetPath = entityAssetName;
        try {
            // Each instance keeps a reference of its own, as a load would have given it.
            instance->asset = engine::AssetDatabase::Instance().LoadAssetNow(
                entityAssetName, engine::Template::StaticType());
            const auto* entityTemplate = static_cast<const engine::Template*>(instance->asset);
            // Built inactive so that nothing in it wakes before its show; ShowWarmInstance later
            // sets the active state that the template's root has.
            instance->object = entityTemplate->InstantiateInactive(&group->Helper()->GetTransform(),
                                                                   group->Helper()->GetScene());
        } catch (const std::exception&) {
            // Left to the shows, which report the broken template.
            FreeInstance(std::move(instance), false);
            break;
        }
        instance->logic = instance->object->GetComponent<EntityLogic>();
        // The entity object is a plain component, so adding it now wakes nothing.
        instance->entity =
            instance->logic != nullptr ? helper_->CreateEntity(instance->object, *group) : nullptr;
        if (instance->entity == nullptr) {
            FreeInstance(std::move(instance), false);
            break;
        }
        instance->entity->OnWarm(entityAssetName);
        group->RegisterWarm(std::move(instance), clock_);
        ++built;
    }
    return built;
}

int EntityComponent::FreeWarmInstances(const std::string& entityGroupName) {
    EntityGroup* group = GetEntityGroup(entityGroupName);
    if (group == nullptr) {
        return 0;
    }
    std::vector<std::unique_ptr<EntityInstance>> warm = group->TakeWarm();
    for (auto& instance : warm) {
        FreeInstance(std::move(instance), false);
    }
    // Moving the pointers out emptied the elements but not the vector, so its size is still the
    // number freed.
    return static_cast<int>(warm.size());
}

std::vector<EntityComponent::LoadingEntity>::iterator EntityComponent::FindLoading(
    std::int32_t entityId) {
    return std::find_if(loading_.begin(), loading_.end(),
                        [entityId](const LoadingEntity& l) { return l.entityId == entityId; });
}

std::vector<EntityComponent::LoadingEntity>::const_iterator EntityComponent::FindLoading(
    std::int32_t entityId) const {
    return std::find_if(loading_.begin(), loading_.end(),
                        [entityId](const LoadingEntity& l) { return l.entityId == entityId; });
}

std::vector<EntityComponent::ShownEntity>::const_iterator EntityComponent::FindShown(
    std::int32_t entityId) const {
    return std::find_if(shown_.begin(), shown_.end(),
                        [entityId](const ShownEntity& s) { return s.entityId == entityId; });
}

bool EntityComponent::IsLoadingEntity(std::int32_t entityId) const {
    return FindLoading(entityId) != loading_.end();
}

bool EntityComponent::HasEntity(std::int32_t entityId) const {
    return FindShown(entityId) != shown_.end();
}

Entity* EntityComponent::GetEntity(std::int32_t entityId) const {
    auto it = FindShown(entityId);
    return it == shown_.end() ? nullptr : it->instance->entity;
}

EntityLogic* EntityComponent::GetEntityLogic(std::int32_t entityId) const {
    auto it = FindShown(entityId);
    return it == shown_.end() ? nullptr : it->instance->logic;
}

// Finds the id of a shown entity by its logic. The result 0 means that the logic is null or not
// shown, and an entity shown with id 0 gives the same answer.
std::int32_t EntityComponent::GetEntityId(const EntityLogic* logic) const {
    if (logic == nullptr) {
        return 0;
    }
    for (const ShownEntity& shown : shown_) {
        if (shown.instance->logic == logic) {
            return shown.entityId;
        }
    }
    return 0;
}

void EntityComponent::OnLoadSuccess(std::int32_t entityId, std::uint32_t serial,
                                    engine::Asset* asset, float duration) {
    auto it = FindLoading(entityId);
    if (it == loading_.end() || it->serial != serial) {
        // Hidden while loading: nobody wants this template any more.
        ReleaseAsset(asset, asset->Path());
        return;
    }
    // Taken off the list before anything is built: waking the instance may run code that shows or
    // hides entities, which could invalidate the iterator, and the id must no longer count as
    // loading.
    const LoadingEntity request = std::move(*it);
    loading_.erase(it);

    auto instance = std::make_unique<EntityInstance>();
    instance->asset = asset;
    instance->assetPath = request.assetPath;
    std::string problem;
    try {
        const auto* entityTemplate = static_cast<const engine::Template*>(asset);
        instance->object = entityTemplate->Instantiate(&request.group->Helper()->GetTransform(),
                                                       request.group->Helper()->GetScene());
        instance->logic = instance->object->GetComponent<EntityLogic>();
        if (instance->logic == nullptr) {
            problem =
                "Entity template '" + request.assetPath + "' has no entity logic on its root.";
        } else {
            instance->entity = helper_->CreateEntity(instance->object, *request.group);
            if (instance->entity == nullptr) {
                problem = "Entity template '" + request.assetPath + "' can not become an entity.";
            }
        }
    } catch (const std::exception& e) {
        problem = "Can not instantiate entity template '" + request.assetPath + "': " + e.what();
    }
    if (!problem.empty()) {
        // The instance was never initialised, so there is no recycle; whatever part of it exists
        // and the template reference are given up.
        FreeInstance(std::move(instance), false);
        ReportFailure(request, request.assetPath, problem);
        return;
    }
    EntityInstance* registered = request.group->Register(std::move(instance));
    ShowInstance(request, registered, true, duration);
}

void EntityComponent::ShowWarmInstance(const LoadingEntity& request) {
    EntityInstance* instance = request.reused;
    // From here on it counts as an ordinary instance, so that its final free recycles it.
    instance->warm = false;
    std::string problem;
    if (!IsAlive(instance->object)) {
        problem = "Entity template '" + instance->assetPath + "' instance was destroyed.";
    } else {
        // Where a load's instantiation would have woken it.
        try {
            const auto* entityTemplate = static_cast<const engine::Template*>(instance->asset);
            instance->object->SetActive(entityTemplate->Root().active);
        } catch (const std::exception& e) {
            problem =
                "Can not instantiate entity template '" + instance->assetPath + "': " + e.what();
        }
    }
    if (!problem.empty()) {
        // Copied because FreeInstance destroys the instance that holds the path.
        const std::string assetPath = instance->assetPath;
        FreeInstance(request.group->Remove(instance), false);
        ReportFailure(request, assetPath, problem);
        return;
    }
    // Passed as new because its logic has not been initialised yet; there was no load to wait for,
    // so the duration is zero.
    ShowInstance(request, instance, true, 0.0f);
}

void EntityComponent::OnLoadFailure(std::int32_t entityId, std::uint32_t serial,
                                    const std::string& message) {
    auto it = FindLoading(entityId);
    if (it == loading_.end() || it->serial != serial) {
        return;
    }
    const LoadingEntity request = std::move(*it);
    loading_.erase(it);
    ReportFailure(request, request.assetPath,
                  "Can not load entity template '" + request.assetPath + "': " + message);
}

void EntityComponent::ShowInstance(const LoadingEntity& request, EntityInstance* instance,
                                   bool isNewInstance, float duration) {
    // The order matters: during OnInit the id is neither loading nor shown, while in the logic's
    // show callback lookups by id already find the entity. The success event comes last, after
    // both.
    instance->entity->OnInit(request.entityId, instance->assetPath, request.group, isNewInstance,
                             request.userData);
    shown_.push_back(ShownEntity{request.entityId, instance, request.group});
    instance->logic->InternalShow(request.userData);
    OnShowEntitySuccess(ShowEntitySuccessEventArgs::Create(
        instance->entity, instance->logic, request.entityId, duration, request.userData));
}

void EntityComponent::ReportFailure(const LoadingEntity& request, const std::string& assetPath,
                                    const std::string& message) {
    engine::Log::Error("Show entity " + std::to_string(request.entityId) + " in group '" +
                       request.group->Name() + "' failed: " + message);
    OnShowEntityFailure(ShowEntityFailureEventArgs::Create(
        request.entityId, assetPath, request.group->Name(), message, request.userData));
}

void EntityComponent::OnShowEntitySuccess(ShowEntitySuccessEventArgs* e) {
    if (auto* events = FrameworkEntry::Get<EventComponent>()) {
        events->Fire(this, e);
    } else {
        // With no event service to take the args, they would otherwise stay marked as in use in
        // the pool.
        ReferencePool::Release(e);
    }
}

void EntityComponent::OnShowEntityFailure(ShowEntityFailureEventArgs* e) {
    if (auto* events = FrameworkEntry::Get<EventComponent>()) {
        events->Fire(this, e);
    } else {
        ReferencePool::Release(e);
    }
}

// A show still waiting is dropped without a hide callback or an event. A load under way is not
// stopped here; its result is discarded when it arrives. An id that is neither waiting nor shown
// throws.
void EntityComponent::HideEntity(std::int32_t entityId, void* userData) {
    if (auto loadingIt = FindLoading(entityId); loadingIt != loading_.end()) {
        if (EntityInstance* reused = loadingIt->reused) {
            // The instance goes back with its old use time, since it was never really shown: last
            // used at 40 and cancelled at 60, it is returned with 40, where hiding a shown entity
            // passes the current clock.
            loadingIt->group->Unspawn(reused, reused->lastUseTime);
        }
        loading_.erase(loadingIt);
        return;
    }
    auto it = FindShown(entityId);
    if (it == shown_.end()) {
        throw GameFrameworkException("Can not find entity '" + std::to_string(entityId) + "'.");
    }
    const ShownEntity shown = *it;
    shown_.erase(it);
    // Back in the pool before the callback, so a hide that throws still frees the id.
    shown.group->Unspawn(shown.instance, clock_);
    shown.instance->logic->InternalHide(false, userData);
}

void EntityComponent::HideAllLoadedEntities(void* userData) {
    while (!shown_.empty()) {
        HideEntity(shown_.back().entityId, userData);
    }
}

void EntityComponent::HideAllLoadingEntities() {
    // Lowest id first.
    while (!loading_.empty()) {
        HideEntity(std::min_element(loading_.begin(), loading_.end(),
                                    [](const LoadingEntity& a, const LoadingEntity& b) {
                                        return a.entityId < b.entityId;
                                    })
                       ->entityId);
    }
}

// Runs in three steps: deliver the claimed instances, update the shown entities, then free what
// the groups report as expired. An instance delivered here is therefore updated in the same frame.
void EntityComponent::Update(float elapseSeconds, float realElapseSeconds) {
    // The clock adds up real time, so the use times of pooled instances do not follow the game's
    // time scale.
    clock_ += realElapseSeconds;

    if (!pendingReuse_.empty()) {
        // Shows asked for by these deliveries go to the emptied list, for the next Update.
        dueReuse_.swap(pendingReuse_);
        for (const auto& [entityId, serial] : dueReuse_) {
            auto it = FindLoading(entityId);
            // The show was hidden since it was asked for, or hidden and asked for again, in which
            // case the newer request has its own entry.
            if (it == loading_.end() || it->serial != serial) {
                continue;
            }
            const LoadingEntity request = std::move(*it);
            loading_.erase(it);
            // A warm instance has never been shown, so it takes the path of a new one; the others
            // are passed on as not new, which skips the logic's init.
            if (request.reused->warm) {
                ShowWarmInstance(request);
            } else {
                ShowInstance(request, request.reused, false, 0.0f);
            }
        }
        // Clearing keeps the capacity and the swap keeps both buffers in use, so a steady number
        // of reuses allocates nothing for these lists.
        dueReuse_.clear();
    }

    // A snapshot, since entities may show or hide others (or themselves) while updating.
    updateSnapshot_.clear();
    for (const ShownEntity& shown : shown_) {
        updateSnapshot_.push_back(shown.entityId);
    }
    for (std::int32_t entityId : updateSnapshot_) {
        // Looked up again by id, because an earlier update in this loop may have hidden it.
        // Entities shown during the loop under new ids are not in the snapshot and start with the
        // next frame.
        auto it = FindShown(entityId);
        if (it == shown_.end()) {
            continue;
        }
        EntityLogic* logic = it->instance->logic;
        // One broken entity ends only its own update: the others, the forms and the event
        // dispatch after them still run this frame.
        try {
            logic->InternalUpdate(elapseSeconds, realElapseSeconds);
        } catch (const std::exception& e) {
            engine::Log::Error("exception in the update of entity '" + logic->Name() +
                               "': " + e.what());
        }
    }

    for (const auto& group : groups_) {
        for (auto& expired : group->Update(realElapseSeconds, clock_)) {
            FreeInstance(std::move(expired), true);
        }
    }
}

// Also takes a half-built instance: an object that was never made, or that went with its scene, is
// left alone, but the template reference is still given up. The instance itself is freed on
// return.
void EntityComponent::FreeInstance(std::unique_ptr<EntityInstance> instance, bool recycle) {
    if (IsAlive(instance->object)) {
        // A warm instance was never initialised, so there is nothing to recycle.
        if (recycle && instance->entity != nullptr && !instance->warm) {
            instance->entity->OnRecycle();
        }
        engine::GameObject::Destroy(instance->object);
    }
    ReleaseAsset(instance->asset, instance->assetPath);
}

void EntityComponent::ReleaseAsset(engine::Asset* asset, const std::string& assetPath) {
    // The path is used to ask whether the template is still loaded; the asset pointer is not
    // followed here, as the database may already have dropped it.
    if (asset == nullptr ||
        !engine::AssetDatabase::Instance().IsLoaded(assetPath, engine::Template::StaticType())) {
        return;
    }
    try {
        if (auto* resources = FrameworkEntry::Get<ResourceComponent>()) {
            resources->UnloadAsset(asset);
        } else {
            engine::AssetDatabase::Instance().UnloadAsset(asset);
        }
    } catch (const std::exception& e) {
        // A release that fails is only logged, so it does not break off a loop that frees many
        // instances.
        engine::Log::Warning("Can not release entity template '" + assetPath + "': " + e.what());
    }
}

// Hides first, while the groups still own the instances, then frees each group's instances before
// its helper object, and destroys the root last, since each of these hangs below the next.
void EntityComponent::Shutdown() {
    // A copy: a hide callback may hide other entities.
    const std::vector<ShownEntity> shown = shown_;
    for (const ShownEntity& entry : shown) {
        if (IsAlive(entry.instance->object)) {
            entry.instance->logic->InternalHide(true, nullptr);
        }
    }
    shown_.clear();
    // A load that ends later finds no request here and only gives its template back.
    loading_.clear();
    pendingReuse_.clear();
    for (const auto& group : groups_) {
        for (auto& instance : group->TakeAll()) {
            FreeInstance(std::move(instance), true);
        }
        if (IsAlive(group->Helper())) {
            engine::GameObject::Destroy(group->Helper());
        }
    }
    groups_.clear();
    if (IsAlive(entityRoot_)) {
        engine::GameObject::Destroy(entityRoot_);
    }
    entityRoot_ = nullptr;
}

}  // namespace framework
