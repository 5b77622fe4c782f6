#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "framework/core/FrameworkModule.h"

namespace framework {

// The framework's asset loader: the one place the game asks for assets by path and type.
// Results always arrive through callbacks from this service's Update, which runs early in the
// framework's update (before the entity and UI services and the event hub), so whatever a
// finished load shows or opens reports before the hub dispatches the frame's queue.
class ResourceComponent : public FrameworkModule {
public:
    static constexpr int kPriority = -100;
    int Priority() const override { return kPriority; }

    // Prepares the resources before the first load. The desktop build reads every asset
    // straight from the asset folder, so there is nothing to download or unpack; onComplete
    // still runs from the next Update, never inside this call, as it would on a device.
    // Throws GameFrameworkException for an empty callback.
    void InitResources(std::function<void()> onComplete);

    // Starts loading the asset at path ("Assets/Game/...") as type and returns the asset
    // database's request id. Exactly one of the callbacks runs, from a later Update; a
    // delivered asset holds one reference, released with UnloadAsset.
    int LoadAsset(const std::string& path, const engine::AssetType& type,
                  engine::LoadCallbacks callbacks, void* userData = nullptr);
    // Releases one reference of an asset this loader delivered. Throws GameFrameworkException
    // for null, and the asset database's error for an asset it does not hold.
    void UnloadAsset(engine::Asset* asset);

    // Delivers the loads finished so far, then completes the InitResources calls made before
    // this update. Loads requested from inside those callbacks arrive in the next Update.
    void Update(float elapseSeconds, float realElapseSeconds) override;
    // Pending InitResources callbacks are dropped unrun.
    void Shutdown() override;

private:
    std::vector<std::function<void()>> initCompleteCallbacks_;
};

}  // namespace framework
