#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "framework/core/ReferencePool.h"
#include "framework/event/FrameworkEventId.h"
#include "framework/event/GameEventArgs.h"

namespace framework {

// The common shape of the scene loader's records: the scene asset, the caller's user data
// and, for some, a number or a message.
template <typename Self>
class SceneEventArgs : public GameEventArgs {
public:
    int Id() const override { return Self::UniqueId(); }
    void Clear() override {
        sceneAssetName_.clear();
        userData_ = nullptr;
    }

    const std::string& SceneAssetName() const { return sceneAssetName_; }
    void* UserData() const { return userData_; }

protected:
    static Self* Make(std::string sceneAssetName, void* userData) {
        auto* e = ReferencePool::Acquire<Self>();
        e->sceneAssetName_ = std::move(sceneAssetName);
        e->userData_ = userData;
        return e;
    }

private:
    std::string sceneAssetName_;
    void* userData_ = nullptr;
};

// The scene's objects exist in their own engine scene.
class LoadSceneSuccessEventArgs final : public SceneEventArgs<LoadSceneSuccessEventArgs> {
public:
    static int UniqueId() {
        static const int id = NextFrameworkEventId();
        return id;
    }
    static LoadSceneSuccessEventArgs* Create(std::string sceneAssetName, float duration,
                                             void* userData) {
        auto* e = Make(std::move(sceneAssetName), userData);
        e->duration_ = duration;
        return e;
    }
    void Clear() override {
        SceneEventArgs::Clear();
        duration_ = 0.0f;
    }
    // Seconds from the request to the delivery of the asset.
    float Duration() const { return duration_; }

private:
    float duration_ = 0.0f;
};

// The scene asset is missing or broken, or the scene is already loaded or loading.
class LoadSceneFailureEventArgs final : public SceneEventArgs<LoadSceneFailureEventArgs> {
public:
    static int UniqueId() {
        static const int id = NextFrameworkEventId();
        return id;
    }
    static LoadSceneFailureEventArgs* Create(std::string sceneAssetName, std::string errorMessage,
                                             void* userData) {
        auto* e = Make(std::move(sceneAssetName), userData);
        e->errorMessage_ = std::move(errorMessage);
        return e;
    }
    void Clear() override {
        SceneEventArgs::Clear();
        errorMessage_.clear();
    }
    const std::string& ErrorMessage() const { return errorMessage_; }

private:
    std::string errorMessage_;
};

// How far a load has come, 0 to 1: 0 when it is requested, 1 right before its success.
class LoadSceneUpdateEventArgs final : public SceneEventArgs<LoadSceneUpdateEventArgs> {
public:
    static int UniqueId() {
        static const int id = NextFrameworkEventId();
        return id;
    }
    static LoadSceneUpdateEventArgs* Create(std::string sceneAssetName, float progress,
                                            void* userData) {
        auto* e = Make(std::move(sceneAssetName), userData);
        e->progress_ = progress;
        return e;
    }
    void Clear() override {
        SceneEventArgs::Clear();
        progress_ = 0.0f;
    }
    float Progress() const { return progress_; }

private:
    float progress_ = 0.0f;
};

// The scene's objects are gone.
class UnloadSceneSuccessEventArgs final : public SceneEventArgs<UnloadSceneSuccessEventArgs> {
public:
    static int UniqueId() {
        static const int id = NextFrameworkEventId();
        return id;
    }
    static UnloadSceneSuccessEventArgs* Create(std::string sceneAssetName, void* userData) {
        return Make(std::move(sceneAssetName), userData);
    }
};

// The scene was not loaded by this loader (or is still loading, or already unloading).
class UnloadSceneFailureEventArgs final : public SceneEventArgs<UnloadSceneFailureEventArgs> {
public:
    static int UniqueId() {
        static const int id = NextFrameworkEventId();
        return id;
    }
    static UnloadSceneFailureEventArgs* Create(std::string sceneAssetName, std::string errorMessage,
                                               void* userData) {
        auto* e = Make(std::move(sceneAssetName), userData);
        e->errorMessage_ = std::move(errorMessage);
        return e;
    }
    void Clear() override {
        SceneEventArgs::Clear();
        errorMessage_.clear();
    }
    const std::string& ErrorMessage() const { return errorMessage_; }

private:
    std::string errorMessage_;
};

}  // namespace framework
