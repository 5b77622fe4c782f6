#pragma once

#include <functional>
#include <string>
#include <unordered_set>

#include "engine/async/Task.h"
#include "framework/core/ReferencePool.h"
#include "framework/event/GameEventArgs.h"
#include "game/kernel/SystemBase.h"

namespace framework {
class EventComponent;
class SceneComponent;
}  // namespace framework

namespace game {

// Loads and unloads level scenes next to the start scene through the framework's scene loader.
class SceneSystem : public SpecificSystemBase<SceneSystem> {
public:
    // One per load request, passed as the request's user data.
    class LoadSceneCallbacks : public framework::IReference {
    public:
        std::function<void()> onLoadComplete;
        std::function<void()> onLoadFailure;
        std::function<void(float)> onLoadUpdate;
        void Clear() override {
            onLoadComplete = nullptr;
            onLoadFailure = nullptr;
            onLoadUpdate = nullptr;
        }
    };
    // One per unload request that wants a callback.
    class UnloadSceneCallbacks : public framework::IReference {
    public:
        std::function<void()> onUnloadSuccess;
        std::function<void()> onUnloadFailed;
        void Clear() override {
            onUnloadSuccess = nullptr;
            onUnloadFailed = nullptr;
        }
    };

    ~SceneSystem() override;
    void OnEnable() override;
    void OnDisable() override;

    // sceneName is relative ("Level/Level1"); the path goes through the variant resolver.
    void LoadScene(const std::string& sceneName, std::function<void()> onLoadComplete,
                   std::function<void(float)> onLoadUpdate,
                   std::function<void()> onLoadFailure = {});
    void UnloadScene(const std::string& sceneName, std::function<void()> onComplete = {});

    int InFlightCount() const { return static_cast<int>(loads_.size() + unloads_.size()); }

private:
    void Subscribe(bool subscribe);
    void OnLoadSceneSuccess(void* sender, framework::GameEventArgs& e);
    void OnLoadSceneFailure(void* sender, framework::GameEventArgs& e);
    void OnLoadSceneUpdate(void* sender, framework::GameEventArgs& e);
    void OnUnloadSceneSuccess(void* sender, framework::GameEventArgs& e);
    void OnUnloadSceneFailure(void* sender, framework::GameEventArgs& e);
    LoadSceneCallbacks* TakeLoad(void* userData);
    UnloadSceneCallbacks* TakeUnload(void* userData);

    framework::EventComponent* subscribedHub_ = nullptr;
    // Only records this system made are read back from events; user data of loads started by
    // others is never touched.
    std::unordered_set<void*> loads_;
    std::unordered_set<void*> unloads_;
};

// The static front the level code uses. Without the scene system, loads complete with false
// and unloads do nothing.
class SceneUtility {
public:
    // Completes with true once the scene is loaded, false when it could not be (the caller
    // reports the scene name). progress, if set, receives the load progress.
    static engine::Task<bool> LoadSceneAsync(std::string sceneName,
                                             std::function<void(float)> progress = {});
    static void UnloadScene(const std::string& sceneName);

private:
    SceneUtility() = delete;
};

}  // namespace game
