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
    token_->owner = this;
}

EntityComponent::~EntityComponent() {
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
    request.serial = nextSerial_++;
    request.assetPath = entityAssetName;
    request.group = group;
    request.userData = userData;
    request.startTime = clock_;

    if (EntityInstance* reused = group->Spawn(entityAssetName)) {
        request.reused = reused;
        pendingReuse_.emplace_back(entityId, request.serial);
        loading_.emplace(entityId, std::move(request));
        return;
    }

    auto* resources = FrameworkEntry::Get<ResourceComponent>();
    if (resources == nullptr) {
        throw GameFrameworkException("Resource component is invalid.");
    }
    const std::uint32_t serial = request.serial;
    loading_.emplace(entityId, std::move(request));
    std::weak_ptr<Token> token = token_;
    engine::LoadCallbacks callbacks;
    callbacks.onSuccess = [token, entityId, serial](const std::string&, engine::Asset* asset,
                                                    float duration, void*) {
        std::shared_ptr<Token> alive = token.lock();
        if (!alive || alive->owner == nullptr) {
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
        loading_.erase(entityId);
        throw;
    }
}

bool EntityComponent::IsLoadingEntity(std::int32_t entityId) const {
    return loading_.contains(entityId);
}

bool EntityComponent::HasEntity(std::int32_t entityId) const {
    return shown_.contains(entityId);
}

Entity* EntityComponent::GetEntity(std::int32_t entityId) const {
    auto it = shown_.find(entityId);
    return it == shown_.end() ? nullptr : it->second.instance->entity;
}

EntityLogic* EntityComponent::GetEntityLogic(std::int32_t entityId) const {
    auto it = shown_.find(entityId);
    return it == shown_.end() ? nullptr : it->second.instance->logic;
}

std::int32_t EntityComponent::GetEntityId(const EntityLogic* logic) const {
    if (logic == nullptr) {
        return 0;
    }
    for (const auto& [id, shown] : shown_) {
        if (shown.instance->logic == logic) {
            return id;
        }
    }
    return 0;
}

void EntityComponent::OnLoadSuccess(std::int32_t entityId, std::uint32_t serial,
                                    engine::Asset* asset, float duration) {
    auto it = loading_.find(entityId);
    if (it == loading_.end() || it->second.serial != serial) {
        // Hidden while loading: nobody wants this template any more.
        ReleaseAsset(asset, asset->Path());
        return;
    }
    const LoadingEntity request = std::move(it->second);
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
        FreeInstance(std::move(instance), false);
        ReportFailure(request, problem);
        return;
    }
    EntityInstance* registered = request.group->Register(std::move(instance));
    ShowInstance(request, registered, true, duration);
}

void EntityComponent::OnLoadFailure(std::int32_t entityId, std::uint32_t serial,
                                    const std::string& message) {
    auto it = loading_.find(entityId);
    if (it == loading_.end() || it->second.serial != serial) {
        return;
    }
    const LoadingEntity request = std::move(it->second);
    loading_.erase(it);
    ReportFailure(request, "Can not load entity template '" + request.assetPath + "': " + message);
}

void EntityComponent::ShowInstance(const LoadingEntity& request, EntityInstance* instance,
                                   bool isNewInstance, float duration) {
    instance->entity->OnInit(request.entityId, request.assetPath, request.group, isNewInstance,
                             request.userData);
    shown_.emplace(request.entityId, ShownEntity{instance, request.group});
    shownOrder_.push_back(request.entityId);
    instance->logic->InternalShow(request.userData);
    OnShowEntitySuccess(ShowEntitySuccessEventArgs::Create(
        instance->entity, instance->logic, request.entityId, duration, request.userData));
}

void EntityComponent::ReportFailure(const LoadingEntity& request, const std::string& message) {
    engine::Log::Error("Show entity " + std::to_string(request.entityId) + " in group '" +
                       request.group->Name() + "' failed: " + message);
    OnShowEntityFailure(ShowEntityFailureEventArgs::Create(
        request.entityId, request.assetPath, request.group->Name(), message, request.userData));
}

void EntityComponent::OnShowEntitySuccess(ShowEntitySuccessEventArgs* e) {
    if (auto* events = FrameworkEntry::Get<EventComponent>()) {
        events->Fire(this, e);
    } else {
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

void EntityComponent::HideEntity(std::int32_t entityId, void* userData) {
    if (auto loadingIt = loading_.find(entityId); loadingIt != loading_.end()) {
        if (EntityInstance* reused = loadingIt->second.reused) {
            loadingIt->second.group->Unspawn(reused, reused->lastUseTime);
        }
        loading_.erase(loadingIt);
        return;
    }
    auto it = shown_.find(entityId);
    if (it == shown_.end()) {
        throw GameFrameworkException("Can not find entity '" + std::to_string(entityId) + "'.");
    }
    const ShownEntity shown = it->second;
    shown_.erase(it);
    shownOrder_.erase(std::find(shownOrder_.begin(), shownOrder_.end(), entityId));
    // Back in the pool before the callback, so a hide that throws still frees the id.
    shown.group->Unspawn(shown.instance, clock_);
    shown.instance->logic->InternalHide(false, userData);
}

void EntityComponent::HideAllLoadedEntities(void* userData) {
    while (!shownOrder_.empty()) {
        HideEntity(shownOrder_.back(), userData);
    }
}

void EntityComponent::HideAllLoadingEntities() {
    while (!loading_.empty()) {
        HideEntity(loading_.begin()->first);
    }
}

void EntityComponent::Update(float elapseSeconds, float realElapseSeconds) {
    clock_ += realElapseSeconds;

    if (!pendingReuse_.empty()) {
        std::vector<std::pair<std::int32_t, std::uint32_t>> due;
        due.swap(pendingReuse_);
        for (const auto& [entityId, serial] : due) {
            auto it = loading_.find(entityId);
            if (it == loading_.end() || it->second.serial != serial) {
                continue;
            }
            const LoadingEntity request = std::move(it->second);
            loading_.erase(it);
            ShowInstance(request, request.reused, false, 0.0f);
        }
    }

    // A snapshot, since entities may show or hide others (or themselves) while updating.
    updateSnapshot_.assign(shownOrder_.begin(), shownOrder_.end());
    for (std::int32_t entityId : updateSnapshot_) {
        auto it = shown_.find(entityId);
        if (it == shown_.end()) {
            continue;
        }
        EntityLogic* logic = it->second.instance->logic;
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

void EntityComponent::FreeInstance(std::unique_ptr<EntityInstance> instance, bool recycle) {
    if (IsAlive(instance->object)) {
        if (recycle && instance->entity != nullptr) {
            instance->entity->OnRecycle();
        }
        engine::GameObject::Destroy(instance->object);
    }
    ReleaseAsset(instance->asset, instance->assetPath);
}

void EntityComponent::ReleaseAsset(engine::Asset* asset, const std::string& assetPath) {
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
        engine::Log::Warning("Can not release entity template '" + assetPath + "': " + e.what());
    }
}

void EntityComponent::Shutdown() {
    for (std::int32_t entityId : shownOrder_) {
        EntityInstance* instance = shown_.at(entityId).instance;
        if (IsAlive(instance->object)) {
            instance->logic->InternalHide(true, nullptr);
        }
    }
    shown_.clear();
    shownOrder_.clear();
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
