#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/core/ReferencePool.h"
#include "framework/event/GameEventArgs.h"
#include "game/kernel/SystemBase.h"
#include "game/utility/ResolvedPathCache.h"

namespace framework {
class EntityComponent;
class EventComponent;
}  // namespace framework

namespace game {

class GameEntityLogic;

// The one way game code shows and hides entities. It hands out the entity ids (1, 2, 3, ...
// in request order, never reused in a run), turns template paths into asset paths and calls
// each request's own callback when the manager reports the entity shown.
class EntitySystem : public SpecificSystemBase<EntitySystem> {
public:
    using ShowCompleteCallback = std::function<void(GameEntityLogic*)>;
    using ShowFailureCallback = std::function<void()>;
    using AssetPathResolver = std::function<std::string(const std::string& entityAssetPath)>;

    // The user data of one show request.
    class ShowEntityCallbacks final : public framework::IReference {
    public:
        std::int32_t entityId = -1;
        ShowCompleteCallback onShowComplete;
        // Called when the entity will not be shown: its show failed or was cancelled.
        ShowFailureCallback onShowFailure;

        void Clear() override {
            entityId = -1;
            onShowComplete = nullptr;
            onShowFailure = nullptr;
        }
    };

    // "Car/PlayerCar01" -> "Assets/Game/Entity/Car/PlayerCar01.prefab".
    static std::string DefaultEntityAssetPath(const std::string& entityAssetPath);

    EntitySystem();

    // The asset path a show request for entityAssetPath loads (through the resolver in use).
    // Remembered per template path until the resolver or the variant's asset list changes or
    // the asset database is reset (which forgets the asset root), so a show does not build the
    // path again.
    const std::string& ResolveEntityAssetPath(const std::string& entityAssetPath) const;

    // Returns the new id. The manager's errors (unknown group, no resource loader) propagate;
    // the id is used up then. Throws GameLogicException when there is no entity manager.
    std::int32_t ShowEntity(const std::string& entityAssetPath, const std::string& groupName,
                            ShowCompleteCallback onShowComplete,
                            ShowFailureCallback onShowFailure = nullptr);
    bool IsEntityLoading(std::int32_t entityId) const;
    // Builds hidden instances of the template ahead of its shows until its group holds count
    // of them (EntityComponent::WarmEntityInstances); returns how many were built, 0 without
    // an entity manager.
    int WarmEntityInstances(const std::string& entityAssetPath, const std::string& groupName,
                            int count);
    // Frees the group's warm instances that were never shown; 0 without an entity manager.
    int FreeWarmInstances(const std::string& groupName);
    // Hides a shown entity or cancels a loading one (its callbacks never run then, but an
    // onShowFailure is told). Errors for an id that is neither come from the manager.
    void HideEntity(std::int32_t entityId);
    // Nothing for null or an entity that is not shown.
    void HideEntity(GameEntityLogic* entityLogic);

    // Where the variant resolver plugs in; DefaultEntityAssetPath until set.
    void SetEntityAssetPathResolver(AssetPathResolver resolver);
    std::int32_t LastEntityId() const { return entityId_; }
    // Requests shown or loading whose record is still out.
    int InFlightCount() const { return static_cast<int>(inFlight_.size()); }
    // Template paths whose asset path is remembered now.
    int ResolvedPathCount() const { return static_cast<int>(resolvedPaths_.Size()); }

    void OnEnable() override;
    void OnDisable() override;

private:
    void OnShowEntitySuccess(void* sender, framework::GameEventArgs& e);
    void OnShowEntityFailure(void* sender, framework::GameEventArgs& e);
    // Takes the record back from the set; null when userData is not one of ours.
    ShowEntityCallbacks* TakeRecord(void* userData);
    static framework::EntityComponent* Manager();

    std::int32_t entityId_ = 0;
    AssetPathResolver resolver_;
    // A few records at a time; a vector keeps its storage between shows.
    std::vector<ShowEntityCallbacks*> inFlight_;
    // Template path -> asset path.
    mutable ResolvedPathCache resolvedPaths_;
    framework::EventComponent* subscribedHub_ = nullptr;
};

}  // namespace game
