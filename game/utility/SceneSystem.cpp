/*
 * Passes scene load and unload requests to the framework's scene loader and turns its events back
 * into the caller's callbacks. A request with callbacks puts them in a pooled record, remembers
 * the record in a set and hands it to the loader as user data. The event handlers look the user
 * data up in that set, which filters out events of requests made elsewhere. A success or failure
 * retires the record before calling back, while progress leaves it in place. Events reach the
 * system only while it is subscribed, from OnEnable to OnDisable, and SceneUtility offers the load
 * as an awaitable task.
 */
#include "game/utility/SceneSystem.h"

#include <memory>

#include "engine/async/CompletionSource.h"
#include "framework/core/FrameworkEntry.h"
#include "framework/event/EventComponent.h"
#include "framework/scene/SceneComponent.h"
#include "framework/scene/SceneEvents.h"
#include "game/kernel/GameLogicException.h"
#include "game/utility/AssetPathUtility.h"

namespace game {
namespace {

using Handler = framework::EventComponent::Handler;

// Looks the loader up on each request instead of keeping a pointer to it; the scene name serves
// only the error message.
framework::SceneComponent* Loader(const std::string& sceneName) {
    auto* loader = framework::FrameworkEntry::Get<framework::SceneComponent>();
    if (loader == nullptr) {
        throw GameLogicException("no scene loader exists to load or unload " + sceneName);
    }
    return loader;
}

}  // namespace

// The handlers are bound to this object, so none may stay in the hub after it is gone. If
// OnDisable has already run, subscribedHub_ is null and this does nothing.
SceneSystem::~SceneSystem() {
    Subscribe(false);
}

void SceneSystem::OnEnable() {
    SystemBase::OnEnable();
    Subscribe(true);
}

void SceneSystem::OnDisable() {
    SystemBase::OnDisable();
    Subscribe(false);
}

// subscribedHub_ remembers which hub holds the handlers, so that they are removed from that one
// and no other.
void SceneSystem::Subscribe(bool subscribe) {
    if (subscribe) {
        subscribedHub_ = framework::FrameworkEntry::Get<framework::EventComponent>();
        // Without a hub the system stays unsubscribed until it is enabled again, and no scene
        // event reaches it.
        if (subscribedHub_ == nullptr) {
            return;
        }
        subscribedHub_->Subscribe(framework::LoadSceneSuccessEventArgs::UniqueId(),
                                  Handler::Create<&SceneSystem::OnLoadSceneSuccess>(this));
        subscribedHub_->Subscribe(framework::LoadSceneFailureEventArgs::UniqueId(),
                                  Handler::Create<&SceneSystem::OnLoadSceneFailure>(this));
        subscribedHub_->Subscribe(framework::LoadSceneUpdateEventArgs::UniqueId(),
                                  Handler::Create<&SceneSystem::OnLoadSceneUpdate>(this));
        subscribedHub_->Subscribe(framework::UnloadSceneSuccessEventArgs::UniqueId(),
                                  Handler::Create<&SceneSystem::OnUnloadSceneSuccess>(this));
        subscribedHub_->Subscribe(framework::UnloadSceneFailureEventArgs::UniqueId(),
                                  Handler::Create<&SceneSystem::OnUnloadSceneFailure>(this));
        return;
    }
    // The hub may already be gone at shutdown; only unsubscribe from the one still registered.
    if (subscribedHub_ == nullptr ||
        framework::FrameworkEntry::Get<framework::EventComponent>() != subscribedHub_) {
        // Dropped without being followed, since the hub it points to may have been freed.
        subscribedHub_ = nullptr;
        return;
    }
    // Each handler is built anew from the same method and object as in the list above, so the two
    // lists must match: an event added to one belongs in the other too.
    subscribedHub_->Unsubscribe(framework::LoadSceneSuccessEventArgs::UniqueId(),
                                Handler::Create<&SceneSystem::OnLoadSceneSuccess>(this));
    subscribedHub_->Unsubscribe(framework::LoadSceneFailureEventArgs::UniqueId(),
                                Handler::Create<&SceneSystem::OnLoadSceneFailure>(this));
    subscribedHub_->Unsubscribe(framework::LoadSceneUpdateEventArgs::UniqueId(),
                                Handler::Create<&SceneSystem::OnLoadSceneUpdate>(this));
    subscribedHub_->Unsubscribe(framework::UnloadSceneSuccessEventArgs::UniqueId(),
                                Handler::Create<&SceneSystem::OnUnloadSceneSuccess>(this));
    subscribedHub_->Unsubscribe(framework::UnloadSceneFailureEventArgs::UniqueId(),
                                Handler::Create<&SceneSystem::OnUnloadSceneFailure>(this));
    subscribedHub_ = nullptr;
}

void SceneSystem::LoadScene(const std::string& sceneName, std::function<void()> onLoadComplete,
                            std::function<void(float)> onLoadUpdate,
                            std::function<void()> onLoadFailure) {
    // Fetched before the record is acquired, so that a missing loader throws without leaving a
    // record out of the pool.
    framework::SceneComponent* loader = Loader(sceneName);
    auto* record = framework::ReferencePool::Acquire<LoadSceneCallbacks>();
    record->onLoadComplete = std::move(onLoadComplete);
    record->onLoadUpdate = std::move(onLoadUpdate);
    record->onLoadFailure = std::move(onLoadFailure);
    // Inserted before the loader is asked, so that even an event raised during that call would
    // find its record.
    loads_.insert(record);
    loader->LoadScene(AssetPathUtility::GetSceneAssetPath(sceneName), 0, record);
}

void SceneSystem::UnloadScene(const std::string& sceneName, std::function<void()> onComplete) {
    framework::SceneComponent* loader = Loader(sceneName);
    const std::string path = AssetPathUtility::GetSceneAssetPath(sceneName);
    // With nobody to tell, no record is made, and the events of this unload find no match in
    // unloads_.
    if (!onComplete) {
        loader->UnloadScene(path);
        return;
    }
    auto* record = framework::ReferencePool::Acquire<UnloadSceneCallbacks>();
    record->onUnloadSuccess = std::move(onComplete);
    // As in LoadScene, the record is known before the loader can report on it.
    unloads_.insert(record);
    loader->UnloadScene(path, record);
}

SceneSystem::LoadSceneCallbacks* SceneSystem::TakeLoad(void* userData) {
    // The user data may belong to another user of the loader, so it is cast only once the set
    // proves it is one of ours. Erasing it also means that a second final event for the same
    // record finds nothing and is ignored.
    return loads_.erase(userData) != 0 ? static_cast<LoadSceneCallbacks*>(userData) : nullptr;
}

SceneSystem::UnloadSceneCallbacks* SceneSystem::TakeUnload(void* userData) {
    // Unload records have a set of their own, so a load record cannot be cast to the wrong type
    // here.
    return unloads_.erase(userData) != 0 ? static_cast<UnloadSceneCallbacks*>(userData) : nullptr;
}

void SceneSystem::OnLoadSceneSuccess(void*, framework::GameEventArgs& e) {
    LoadSceneCallbacks* record =
        TakeLoad(static_cast<framework::LoadSceneSuccessEventArgs&>(e).UserData());
    if (record == nullptr) {
        return;
    }
    // Moved out first: the callback may start another load that reuses this record.
    std::function<void()> complete = std::move(record->onLoadComplete);
    framework::ReferencePool::Release(record);
    if (complete) {
        complete();
    }
}

void SceneSystem::OnLoadSceneFailure(void*, framework::GameEventArgs& e) {
    LoadSceneCallbacks* record =
        TakeLoad(static_cast<framework::LoadSceneFailureEventArgs&>(e).UserData());
    if (record == nullptr) {
        return;
    }
    // The same order as on success, which lets the failure callback start a new attempt at once.
    std::function<void()> failure = std::move(record->onLoadFailure);
    framework::ReferencePool::Release(record);
    if (failure) {
        failure();
    }
}

void SceneSystem::OnLoadSceneUpdate(void*, framework::GameEventArgs& e) {
    auto& update = static_cast<framework::LoadSceneUpdateEventArgs&>(e);
    // Only looks the record up, without taking it: progress may be reported many times, and the
    // record has to last until the load succeeds or fails.
    if (!loads_.contains(update.UserData())) {
        return;
    }
    auto* record = static_cast<LoadSceneCallbacks*>(update.UserData());
    if (record->onLoadUpdate) {
        record->onLoadUpdate(update.Progress());
    }
}

void SceneSystem::OnUnloadSceneSuccess(void*, framework::GameEventArgs& e) {
    UnloadSceneCallbacks* record =
        TakeUnload(static_cast<framework::UnloadSceneSuccessEventArgs&>(e).UserData());
    if (record == nullptr) {
        return;
    }
    // Moved out before the release, since the pool may hand the record to a request made inside
    // the callback.
    std::function<void()> success = std::move(record->onUnloadSuccess);
    framework::ReferencePool::Release(record);
    if (success) {
        success();
    }
}

void SceneSystem::OnUnloadSceneFailure(void*, framework::GameEventArgs& e) {
    // A failed unload retires its record too; otherwise it would stay in unloads_ and not return
    // to the pool.
    UnloadSceneCallbacks* record =
        TakeUnload(static_cast<framework::UnloadSceneFailureEventArgs&>(e).UserData());
    if (record == nullptr) {
        return;
    }
    std::function<void()> failed = std::move(record->onUnloadFailed);
    framework::ReferencePool::Release(record);
    if (failed) {
        failed();
    }
}

// Gives true once the scene has loaded, and false when the load failed or no SceneSystem exists.
// The parameters are taken by value because the coroutine may outlive the caller's arguments.
engine::Task<bool> SceneUtility::LoadSceneAsync(std::string sceneName,
                                                std::function<void(float)> progress) {
    SceneSystem* system = SceneSystem::Get();
    if (system == nullptr) {
        co_return false;
    }
    // Both callbacks below carry a copy of this source, and whichever one runs completes the task
    // awaited at the end.
    engine::CompletionSource<bool> loaded;
    system->LoadScene(
        sceneName, [loaded]() mutable { loaded.TrySetResult(true); }, std::move(progress),
        [loaded]() mutable { loaded.TrySetResult(false); });
    // Named, not a temporary inside co_await: see the GCC note on WaitUntil.
    engine::Task<bool> result = loaded.GetTask();
    co_return co_await result;
}

void SceneUtility::UnloadScene(const std::string& sceneName) {
    // Without a system the request is dropped silently. No callback is passed, so the caller is
    // not told when the unload ends.
    if (SceneSystem* system = SceneSystem::Get()) {
        system->UnloadScene(sceneName);
    }
}

}  // namespace game
