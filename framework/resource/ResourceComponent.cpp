/*
 * Passes asset loads and releases to the asset database, and holds init callbacks until Update.
 * Update is the point where both complete, so nothing arrives unless it keeps being called.
 */
#include "framework/resource/ResourceComponent.h"

#include <exception>
#include <utility>

#include "engine/core/Log.h"
#include "framework/core/GameFrameworkException.h"

namespace framework {

void ResourceComponent::InitResources(std::function<void()> onComplete) {
    // An empty callback is refused here, where the caller sees it; called from Update, it would
    // end up as a mere log line.
    if (!onComplete) {
        throw GameFrameworkException("Init resources complete callback is invalid.");
    }
    initCompleteCallbacks_.push_back(std::move(onComplete));
}

int ResourceComponent::LoadAsset(const std::string& path, const engine::AssetType& type,
                                 engine::LoadCallbacks callbacks, void* userData) {
    return engine::AssetDatabase::Instance().LoadAsset(path, type, std::move(callbacks), userData);
}

void ResourceComponent::UnloadAsset(engine::Asset* asset) {
    if (asset == nullptr) {
        throw GameFrameworkException("Asset is invalid.");
    }
    engine::AssetDatabase::Instance().UnloadAsset(asset);
}

void ResourceComponent::Update(float elapseSeconds, float realElapseSeconds) {
    engine::AssetDatabase::Instance().DeliverFinished();
    if (initCompleteCallbacks_.empty()) {
        return;
    }
    std::vector<std::function<void()>> callbacks;
    // Swapped out so that a callback may call InitResources without changing the vector being
    // walked; what it adds waits for the next Update.
    callbacks.swap(initCompleteCallbacks_);
    for (const auto& callback : callbacks) {
        // The same rule as load callbacks: one broken listener must not stop the others.
        try {
            callback();
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("exception in a resource init callback: ") + e.what());
        }
    }
}

void ResourceComponent::Shutdown() {
    initCompleteCallbacks_.clear();
}

}  // namespace framework
