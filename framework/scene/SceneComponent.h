#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/core/FrameworkModule.h"

namespace engine {
class Asset;
class Scene;
}  // namespace engine

namespace framework {

class GameEventArgs;

// The scene loader: scene assets loaded next to the start scene, each into a new engine scene
// named after the asset's file ("Assets/Game/Scenes/Level1.scene" -> "Level1"), and unloaded
// again by asset path. The start scene, with the framework and every long-lived object in it,
// is never touched.
//
// Results are queued on the event hub. A load reports LoadSceneUpdateEventArgs with progress 0
// when it is requested, then either progress 1 followed by LoadSceneSuccessEventArgs once the
// objects exist, or LoadSceneFailureEventArgs. An unload reports UnloadSceneSuccessEventArgs
// once the engine has destroyed the scene's objects (the end of the frame that asked), from
// the next Update; UnloadSceneFailureEventArgs at once when there is nothing to unload.
class SceneComponent : public FrameworkModule {
public:
    // After the asset loader, whose Update delivers the scene assets.
    static constexpr int kPriority = 50;

    SceneComponent();
    ~SceneComponent() override;
    SceneComponent(const SceneComponent&) = delete;
    SceneComponent& operator=(const SceneComponent&) = delete;

    int Priority() const override { return kPriority; }
    // Reports the unloads the engine has finished.
    void Update(float elapseSeconds, float realElapseSeconds) override;
    // Forgets every scene (the World owns them); loads in flight release their assets on
    // arrival and report nothing.
    void Shutdown() override;

    // priority is accepted for callers that rank their loads; the asset loader serves every
    // request in order, so it changes nothing yet. A scene already loaded or loading is a
    // failure event, not an exception. Throws GameFrameworkException for an empty path or a
    // missing ResourceComponent.
    void LoadScene(const std::string& sceneAssetName, int priority = 0, void* userData = nullptr);
    // A scene that is not loaded (never was, still loading, already unloading) is a failure
    // event. Throws GameFrameworkException for an empty path.
    void UnloadScene(const std::string& sceneAssetName, void* userData = nullptr);

    bool SceneIsLoading(const std::string& sceneAssetName) const;
    bool SceneIsLoaded(const std::string& sceneAssetName) const;
    bool SceneIsUnloading(const std::string& sceneAssetName) const;
    // In loading order.
    std::vector<std::string> GetLoadedSceneAssetNames() const;
    std::vector<std::string> GetLoadingSceneAssetNames() const { return loading_; }
    std::vector<std::string> GetUnloadingSceneAssetNames() const;
    // The engine scene of a loaded scene asset, or null.
    engine::Scene* GetScene(const std::string& sceneAssetName) const;

    // The engine scene name for a scene asset path: its file name without the ending.
    static std::string SceneNameOf(const std::string& sceneAssetName);

private:
    // Scenes are kept by handle: whoever unloads a scene (or resets the world), the pointer
    // dies with it.
    struct LoadedScene {
        std::string assetName;
        int handle;
    };
    struct UnloadingScene {
        std::string assetName;
        int handle;
        void* userData;
    };

    void OnLoadSuccess(const std::string& path, engine::Asset* asset, float duration,
                       void* userData);
    void OnLoadFailure(const std::string& path, const std::string& message, void* userData);
    void Fire(GameEventArgs* e);
    void ReleaseAsset(engine::Asset* asset);
    // Drops loaded scenes that someone else unloaded.
    void PruneLoaded();

    std::shared_ptr<SceneComponent*> self_;
    std::vector<std::string> loading_;
    std::vector<LoadedScene> loaded_;
    std::vector<UnloadingScene> unloading_;
};

}  // namespace framework
