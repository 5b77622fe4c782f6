#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "framework/core/FrameworkModule.h"
#include "framework/entity/EntityGroup.h"
#include "framework/entity/EntityHelper.h"

namespace engine {
class Asset;
class GameObject;
}  // namespace engine

namespace framework {

class Entity;
class EntityLogic;
class ShowEntitySuccessEventArgs;
class ShowEntityFailureEventArgs;

// The entity manager: entities are instances of templates, shown and hidden by id, grouped,
// and pooled per group so that a hidden instance is shown again without loading. A show
// always reports from a frame update, never inside ShowEntity: a new instance when the
// resource loader delivers its template, a reused one from this service's next Update.
// Entities live under "Entity Group - <name>" objects below one "Entity" root.
class EntityComponent : public FrameworkModule {
public:
    static constexpr int kPriority = 0;

    EntityComponent();
    ~EntityComponent() override;
    EntityComponent(const EntityComponent&) = delete;
    EntityComponent& operator=(const EntityComponent&) = delete;

    int Priority() const override { return kPriority; }
    // Delivers reused instances, updates every shown entity in show order, then lets the
    // groups free the instances that have gone unused for too long.
    void Update(float elapseSeconds, float realElapseSeconds) override;
    // Hides every entity with isShutdown set, drops pending shows and frees every instance.
    void Shutdown() override;

    // Replaces how instances become entities (the game adds its own entity object).
    void SetEntityHelper(std::unique_ptr<EntityHelper> helper);

    // False when a group of that name exists already.
    bool AddEntityGroup(const std::string& entityGroupName, float instanceAutoReleaseInterval,
                        int instanceCapacity, float instanceExpireTime, int priority);
    bool HasEntityGroup(const std::string& entityGroupName) const;
    // Null when there is no such group.
    EntityGroup* GetEntityGroup(const std::string& entityGroupName) const;
    int EntityGroupCount() const { return static_cast<int>(groups_.size()); }

    // Starts showing an entity. entityLogicType is unused (templates carry their logic) and
    // may be null; priority is the load's and only recorded. Throws GameFrameworkException for
    // an empty asset path, an unknown group, an id that is shown or loading already, or when
    // no resource loader is registered.
    void ShowEntity(std::int32_t entityId, const std::type_info* entityLogicType,
                    const std::string& entityAssetName, const std::string& entityGroupName,
                    int priority, void* userData);
    // Builds hidden, still inactive instances of the template until the group holds count
    // instances of it (shown or not), so that many shows later find one instead of building
    // it mid-play. Such an instance wakes and is initialised as a new instance at its first
    // show, and is not freed by the group's release before that. Returns how many it built;
    // a template that cannot be loaded or built (or has no entity logic) builds none, and its
    // shows report that as before. Throws GameFrameworkException for an empty asset path or
    // an unknown group.
    int WarmEntityInstances(const std::string& entityAssetName, const std::string& entityGroupName,
                            int count);
    // Frees the group's warm instances that were never shown (with their template references)
    // and returns how many; 0 for an unknown group.
    int FreeWarmInstances(const std::string& entityGroupName);
    bool IsLoadingEntity(std::int32_t entityId) const;
    bool HasEntity(std::int32_t entityId) const;
    // The shown entity; null while loading or unknown.
    Entity* GetEntity(std::int32_t entityId) const;
    EntityLogic* GetEntityLogic(std::int32_t entityId) const;
    // The id of a shown entity's logic, or 0.
    std::int32_t GetEntityId(const EntityLogic* logic) const;
    // A loading entity is cancelled: its template is released on arrival and no event is
    // sent. A shown one is hidden and its instance goes back to its group's pool. Throws
    // GameFrameworkException for an id that is neither.
    void HideEntity(std::int32_t entityId, void* userData = nullptr);
    void HideAllLoadedEntities(void* userData = nullptr);
    void HideAllLoadingEntities();
    int EntityCount() const { return static_cast<int>(shown_.size()); }
    int LoadingEntityCount() const { return static_cast<int>(loading_.size()); }

protected:
    // The reports, fired on the event hub. The records come from the reference pool and the
    // hub releases them after dispatch; without a hub they are released unsent. The base
    // fires both queued.
    virtual void OnShowEntitySuccess(ShowEntitySuccessEventArgs* e);
    virtual void OnShowEntityFailure(ShowEntityFailureEventArgs* e);

private:
    struct LoadingEntity {
        std::int32_t entityId = 0;
        std::uint32_t serial = 0;
        // Only for a load; a reused instance carries its own.
        std::string assetPath;
        EntityGroup* group = nullptr;
        void* userData = nullptr;
        double startTime = 0.0;
        // A hidden instance taken for this show; it is delivered by the next Update.
        EntityInstance* reused = nullptr;
    };
    struct ShownEntity {
        std::int32_t entityId = 0;
        EntityInstance* instance = nullptr;
        EntityGroup* group = nullptr;
    };
    // Lets load callbacks that outlive the manager find out.
    struct Token {
        EntityComponent* owner = nullptr;
    };

    void OnLoadSuccess(std::int32_t entityId, std::uint32_t serial, engine::Asset* asset,
                       float duration);
    void OnLoadFailure(std::int32_t entityId, std::uint32_t serial, const std::string& message);
    void ShowInstance(const LoadingEntity& request, EntityInstance* instance, bool isNewInstance,
                      float duration);
    // The first show of a warm instance: wakes it and makes it an entity, as a load would.
    void ShowWarmInstance(const LoadingEntity& request);
    void ReportFailure(const LoadingEntity& request, const std::string& assetPath,
                       const std::string& message);
    std::vector<LoadingEntity>::iterator FindLoading(std::int32_t entityId);
    std::vector<LoadingEntity>::const_iterator FindLoading(std::int32_t entityId) const;
    std::vector<ShownEntity>::const_iterator FindShown(std::int32_t entityId) const;
    void FreeInstance(std::unique_ptr<EntityInstance> instance, bool recycle);
    void ReleaseAsset(engine::Asset* asset, const std::string& assetPath);
    engine::GameObject* EntityRoot();

    std::unique_ptr<EntityHelper> helper_;
    std::vector<std::unique_ptr<EntityGroup>> groups_;
    // Plain vectors (a handful of entries, searched by id) keep their storage, so showing and
    // hiding a pooled entity does not allocate.
    std::vector<LoadingEntity> loading_;
    // Ids waiting for the next Update to show a reused instance, in request order; the second
    // is the list being delivered, swapped in so each keeps its storage.
    std::vector<std::pair<std::int32_t, std::uint32_t>> pendingReuse_;
    std::vector<std::pair<std::int32_t, std::uint32_t>> dueReuse_;
    // In show order.
    std::vector<ShownEntity> shown_;
    std::vector<std::int32_t> updateSnapshot_;
    engine::GameObject* entityRoot_ = nullptr;
    std::shared_ptr<Token> token_;
    std::uint32_t nextSerial_ = 1;
    // Real seconds since the manager was made; pool ages are measured on it.
    double clock_ = 0.0;
};

}  // namespace framework
