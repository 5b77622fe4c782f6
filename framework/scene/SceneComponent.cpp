/*
 * Loads and unloads scenes by asset name and reports outcomes as events queued on the hub. A name
 * enters loading_ with the request, moves to loaded_ once the asset callback has built the scene,
 * and to unloading_ when UnloadScene is called. The world can drop a scene without going through
 * this class, so the records keep handles and look them up again instead of holding pointers. The
 * success event of an unload comes from a later Update, after the world has stopped listing the
 * scene.
 */
#include "framework/scene/SceneComponent.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <utility>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/SceneAsset.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "framework/core/FrameworkEntry.h"
#include "framework/core/GameFrameworkException.h"
#include "framework/core/ReferencePool.h"
#include "framework/event/EventComponent.h"
#include "framework/resource/ResourceComponent.h"
#include "framework/scene/SceneEvents.h"

namespace framework {
namespace {

// Null once the world no longer lists the handle, which is how Update recognises a finished
// unload.
engine::Scene* FindScene(int handle) {
    for (engine::Scene* scene : engine::World::Instance().Scenes()) {
        if (scene->Handle() == handle) {
            return scene;
        }
    }
    return nullptr;
}

// Loaded and not yet asked to unload.
engine::Scene* LiveScene(int handle) {
    engine::Scene* scene = FindScene(handle);
    return scene != nullptr && scene->IsLoaded() ? scene : nullptr;
}

bool Contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

// self_ is a shared cell holding this pointer. Load callbacks keep only a weak reference to it, so
// it expires when the component is destroyed or Shutdown replaces the cell.
SceneComponent::SceneComponent() : self_(std::make_shared<SceneComponent*>(this)) {}

SceneComponent::~SceneComponent() = default;

// Drops folders and extension: "Assets/Game/Level.scene" gives "Level". Assets of the same file
// name in different folders share a scene name, so the lookups here compare the full asset name.
std::string SceneComponent::SceneNameOf(const std::string& sceneAssetName) {
    return std::filesystem::path(sceneAssetName).stem().string();
}

// An empty name or a missing resource service throws, while a scene that is already loading or
// loaded is reported by a failure event. A scene still being unloaded may be requested again,
// since its old record is told apart by handle.
void SceneComponent::LoadScene(const std::string& sceneAssetName, int /*priority*/,
                               void* userData) {
    if (sceneAssetName.empty()) {
        throw GameFrameworkException("Scene asset name is invalid.");
    }
    auto* resources = FrameworkEntry::Get<ResourceComponent>();
    if (resources == nullptr) {
        throw GameFrameworkException("Resource component is invalid.");
    }
    // Removes records of scenes that are no longer live. GetScene stops at the first record of a
    // name, so a stale one would hide the scene loaded after it.
    PruneLoaded();
    if (SceneIsLoading(sceneAssetName)) {
        Fire(LoadSceneFailureEventArgs::Create(
            sceneAssetName, "Scene asset '" + sceneAssetName + "' is being loaded.", userData));
        return;
    }
    if (SceneIsLoaded(sceneAssetName)) {
        Fire(LoadSceneFailureEventArgs::Create(
            sceneAssetName, "Scene asset '" + sceneAssetName + "' is already loaded.", userData));
        return;
    }

    // Recorded before the request, so a second LoadScene for this name is refused until a callback
    // removes it.
    loading_.push_back(sceneAssetName);
    Fire(LoadSceneUpdateEventArgs::Create(sceneAssetName, 0.0f, userData));
    std::weak_ptr<SceneComponent*> weak = self_;
    engine::LoadCallbacks callbacks;
    callbacks.onSuccess = [weak](const std::string& path, engine::Asset* asset, float duration,
                                 void* data) {
        if (auto self = weak.lock()) {
            (*self)->OnLoadSuccess(path, asset, duration, data);
        } else {
            // The loader is gone, but the delivered asset still holds a reference that has to be
            // released here.
            engine::AssetDatabase::Instance().UnloadAsset(asset);
        }
    };
    // A failed load delivers no asset, so there is nothing to release when the loader is gone.
    callbacks.onFailure = [weak](const std::string& path, const std::string& message, void* data) {
        if (auto self = weak.lock()) {
            (*self)->OnLoadFailure(path, message, data);
        }
    };
    try {
        resources->LoadAsset(sceneAssetName, engine::SceneAsset::StaticType(), std::move(callbacks),
                             userData);
    } catch (...) {
        // The request never started, so no callback will remove the name. Left in place, it would
        // make later loads of this scene fail as "being loaded".
        loading_.pop_back();
        throw;
    }
}

void SceneComponent::OnLoadSuccess(const std::string& path, engine::Asset* asset, float duration,
                                   void* userData) {
    // Removed on both outcomes, before anything can fail, so the scene can be requested again.
    std::erase(loading_, path);
    engine::World& world = engine::World::Instance();
    engine::Scene& scene = world.CreateScene(SceneNameOf(path));
    try {
        static_cast<const engine::SceneAsset&>(*asset).Instantiate(scene);
    } catch (const std::exception& e) {
        // Instantiate already destroyed what it built; the empty scene goes too.
        world.UnloadScene(&scene);
        // This path returns early, so it has to release the delivered reference itself.
        ReleaseAsset(asset);
        const std::string message = e.what();
        engine::Log::Error("Load scene failure, asset name '" + path + "', error message '" +
                           message + "'.");
        Fire(LoadSceneFailureEventArgs::Create(path, message, userData));
        return;
    }
    // The objects are built: the asset is not needed to unload them.
    ReleaseAsset(asset);
    // Only a fully built scene gets a record; a failed one never shows up as loaded.
    loaded_.push_back(LoadedScene{path, scene.Handle()});
    // The hub dispatches in firing order, so listeners see progress 1 before the success event.
    Fire(LoadSceneUpdateEventArgs::Create(path, 1.0f, userData));
    Fire(LoadSceneSuccessEventArgs::Create(path, duration, userData));
}

void SceneComponent::OnLoadFailure(const std::string& path, const std::string& message,
                                   void* userData) {
    std::erase(loading_, path);
    engine::Log::Error("Load scene failure, asset name '" + path + "', error message '" + message +
                       "'.");
    Fire(LoadSceneFailureEventArgs::Create(path, message, userData));
}

void SceneComponent::UnloadScene(const std::string& sceneAssetName, void* userData) {
    if (sceneAssetName.empty()) {
        throw GameFrameworkException("Scene asset name is invalid.");
    }
    // After this, the records left belong to live scenes, so a scene the world has already
    // unloaded is answered with a failure event.
    PruneLoaded();
    auto it = std::find_if(loaded_.begin(), loaded_.end(), [&](const LoadedScene& loaded) {
        return loaded.assetName == sceneAssetName;
    });
    if (it == loaded_.end()) {
        std::string reason = " is not loaded.";
        if (SceneIsLoading(sceneAssetName)) {
            reason = " is being loaded.";
        } else if (SceneIsUnloading(sceneAssetName)) {
            reason = " is being unloaded.";
        }
        Fire(UnloadSceneFailureEventArgs::Create(
            sceneAssetName, "Scene asset '" + sceneAssetName + "'" + reason, userData));
        return;
    }
    // Copied out because the erase below invalidates the iterator.
    const int handle = it->handle;
    loaded_.erase(it);
    unloading_.push_back(UnloadingScene{sceneAssetName, handle, userData});
    // The lookup finds the scene, since PruneLoaded kept only records whose handle is live.
    engine::World::Instance().UnloadScene(FindScene(handle));
}

// Reports finished unloads. With two pending and one scene still listed by the world, one event is
// fired and the other record waits for a later Update.
void SceneComponent::Update(float /*elapseSeconds*/, float /*realElapseSeconds*/) {
    if (unloading_.empty()) {
        return;
    }
    std::vector<UnloadingScene> finished;
    std::erase_if(unloading_, [&](const UnloadingScene& unloading) {
        if (FindScene(unloading.handle) != nullptr) {
            return false;
        }
        // Copied before the record is erased, as the event needs its name and user data.
        finished.push_back(unloading);
        return true;
    });
    for (const UnloadingScene& done : finished) {
        Fire(UnloadSceneSuccessEventArgs::Create(done.assetName, done.userData));
    }
}

// Only forgets the records: the scenes stay in the world, and pending unloads get no success
// event.
void SceneComponent::Shutdown() {
    // Late load callbacks must find this loader gone.
    self_ = std::make_shared<SceneComponent*>(this);
    loading_.clear();
    loaded_.clear();
    unloading_.clear();
}

bool SceneComponent::SceneIsLoading(const std::string& sceneAssetName) const {
    return Contains(loading_, sceneAssetName);
}

bool SceneComponent::SceneIsLoaded(const std::string& sceneAssetName) const {
    return GetScene(sceneAssetName) != nullptr;
}

bool SceneComponent::SceneIsUnloading(const std::string& sceneAssetName) const {
    return std::any_of(unloading_.begin(), unloading_.end(),
                       [&](const UnloadingScene& u) { return u.assetName == sceneAssetName; });
}

std::vector<std::string> SceneComponent::GetLoadedSceneAssetNames() const {
    std::vector<std::string> names;
    for (const LoadedScene& loaded : loaded_) {
        // A const method cannot prune, so stale records are skipped instead.
        if (LiveScene(loaded.handle) != nullptr) {
            names.push_back(loaded.assetName);
        }
    }
    return names;
}

std::vector<std::string> SceneComponent::GetUnloadingSceneAssetNames() const {
    std::vector<std::string> names;
    for (const UnloadingScene& unloading : unloading_) {
        names.push_back(unloading.assetName);
    }
    return names;
}

// Null also when a record exists but its scene is gone or already asked to unload.
engine::Scene* SceneComponent::GetScene(const std::string& sceneAssetName) const {
    for (const LoadedScene& loaded : loaded_) {
        if (loaded.assetName == sceneAssetName) {
            return LiveScene(loaded.handle);
        }
    }
    return nullptr;
}

void SceneComponent::PruneLoaded() {
    std::erase_if(loaded_,
                  [](const LoadedScene& loaded) { return LiveScene(loaded.handle) == nullptr; });
}

// Takes over the pooled record: the hub releases it after dispatch, and without a hub it is
// released here, unseen by any handler.
void SceneComponent::Fire(GameEventArgs* e) {
    if (auto* hub = FrameworkEntry::Get<EventComponent>()) {
        hub->Fire(this, e);
    } else {
        ReferencePool::Release(e);
    }
}

// Both branches end in the asset database; the direct one keeps the reference from leaking when
// the resource service is absent.
void SceneComponent::ReleaseAsset(engine::Asset* asset) {
    if (auto* resources = FrameworkEntry::Get<ResourceComponent>()) {
        resources->UnloadAsset(asset);
    } else {
        engine::AssetDatabase::Instance().UnloadAsset(asset);
    }
}

}  // namespace framework
