#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "engine/assets/Asset.h"
#include "engine/assets/SpriteAsset.h"
#include "engine/async/AsyncScheduler.h"
#include "engine/async/Task.h"
#include "game/utility/AssetPathUtility.h"

namespace game {

// Lets code that may give up on an awaited load say so. Copies share one flag.
class CancellationSource {
public:
    CancellationSource() : cancelled_(std::make_shared<bool>(false)) {}

    void Cancel() { *cancelled_ = true; }
    bool IsCancellationRequested() const { return *cancelled_; }

private:
    std::shared_ptr<bool> cancelled_;
};

// The game's one doorway to the framework's asset loader (Framework::ResourceComponent(),
// which must be registered before anything loads). On top of it: relative paths resolved
// through the content variant (AssetPathUtility), a request id per load so that a caller can
// abandon a load, whose asset is then released on arrival instead of delivered, and awaitable
// loads. T is an engine asset class with a StaticType(): engine::SettingsAsset<RoadSetting>,
// engine::BytesAsset, engine::MaterialAsset, engine::Template, engine::RecordAsset (any
// settings record, to be told apart by the caller), ...
//
// Every callback and every awaited result arrives on the main thread from the framework's
// update. A delivered asset holds one reference: give it back with UnLoadAsset.
class ResourceUtility {
public:
    template <typename T>
    using LoadComplete = std::function<void(T* asset)>;

    // A new request id (0, 1, 2, ... never reused in a run), marked as wanted.
    static int NextResourceId();

    // Loads the asset at absoluteAssetPath ("Assets/Game/...") as T and returns its request id;
    // -1, loading nothing, without a callback. The callback gets the asset, or null when it
    // is of another type (which is then released); a failed load calls nothing.
    template <typename T>
    static int LoadAssetWithAbsolutePath(const std::string& absoluteAssetPath,
                                         LoadComplete<T> onLoadComplete);
    // The same with the path resolved by AssetPathUtility::GetCommonAssetPath.
    template <typename T>
    static int LoadAssetWithRelativePath(const std::string& relativeAssetPath,
                                         LoadComplete<T> onLoadComplete);

    // Awaitable load: completes, once the load has finished, with the asset, or with null
    // when the load failed or gave an asset of another type. Callers treat null as a failure
    // and report it with the path. Destroying the task before it completes abandons the load.
    template <typename T>
    static engine::Task<T*> LoadAssetAsync(std::string assetPath, bool isRelativePath = true);
    // Relative path; if cs was cancelled by the time the asset arrives, the asset is released
    // and the task completes with null.
    template <typename T>
    static engine::Task<T*> LoadAssetAsync(std::string assetPath, CancellationSource cs);

    // The engine's sprite type, which sprite loads use.
    static const engine::AssetType& SpriteType();
    // Loads the sprite at AssetPathUtility::GetSpritePath(spritePath) like the callback loads
    // above. Sprites are addressed as "UI/Sprites/<name>.sprite", the form variant lists use;
    // the file read is the PNG of the same name, "UI/Sprites/<name>.png".
    static int LoadSprite(const std::string& spritePath,
                          LoadComplete<engine::SpriteAsset> onLoadComplete);
    // The file a sprite asset path is read from: its ".sprite" ending becomes ".png"; any
    // other path is kept.
    static std::string SpriteFilePath(const std::string& spriteAssetPath);

    // Releases a delivered asset through the framework's loader; nothing for null or when the
    // loader is not registered.
    static void UnLoadAsset(engine::Asset* asset);
    // Abandons a pending load: its asset will be released on arrival and no callback runs.
    // Nothing for an id that is not pending.
    static void TryStopLoadingResource(int resourceId);
    // Whether the load with this id is still wanted (started, neither delivered nor abandoned).
    static bool IsLoading(int resourceId);

    // Why the last load of the asset at absoluteAssetPath failed, as the asset reader put it
    // ("Assets/Game/A.asset: /data/roadLaneCount: expected an integer"); empty when its last
    // load did not fail.
    static std::string LoadProblem(const std::string& absoluteAssetPath);
    // Throws GameLogicException(message) with LoadProblem(absoluteAssetPath), when there is
    // one, nested in it as an engine::AssetError: the message says what could not be done,
    // the cause what is wrong with the file (engine::ExceptionMessage reads both).
    [[noreturn]] static void ThrowLoadFailed(const std::string& message,
                                             const std::string& absoluteAssetPath);
    // The same with a problem of the caller's own ("<path>: holds a RoadSetting record").
    [[noreturn]] static void ThrowWithProblem(const std::string& message,
                                              const std::string& problem);

    // Forgets every pending id and starts ids at 0 again (tests).
    static void ResetForTests();

private:
    ResourceUtility() = delete;

    using AssetArrived = std::function<void(engine::Asset* asset)>;
    using LoadFailed = std::function<void()>;

    // The shared part of every load: takes an id, asks the loader, and on arrival delivers
    // to onArrived only while the id is wanted (else releases the asset). onFailed may be
    // empty. Throws GameLogicException when the loader is not registered.
    static int Load(const std::string& path, const engine::AssetType& type, AssetArrived onArrived,
                    LoadFailed onFailed);

    // The asset as T; an asset of another type is released and gives null.
    template <typename T>
    static T* Convert(engine::Asset* asset);

    struct PendingLoad {
        bool finished = false;
        engine::Asset* asset = nullptr;
    };
    // Abandons the load when the awaiting coroutine is destroyed before the load finished.
    class AbandonOnExit {
    public:
        AbandonOnExit(int id, std::shared_ptr<const PendingLoad> pending)
            : id_(id), pending_(std::move(pending)) {}
        ~AbandonOnExit() {
            if (!pending_->finished) {
                TryStopLoadingResource(id_);
            }
        }
        AbandonOnExit(const AbandonOnExit&) = delete;
        AbandonOnExit& operator=(const AbandonOnExit&) = delete;

    private:
        int id_;
        std::shared_ptr<const PendingLoad> pending_;
    };

    template <typename T>
    static engine::Task<T*> AwaitLoad(std::string absolutePath,
                                      std::optional<CancellationSource> cs);

    static inline std::set<int> loadingResourceIdSet;
    static inline int nextResourceId = 0;
    // The reader's message of each path whose last load failed.
    static inline std::map<std::string, std::string> loadProblems;
};

template <typename T>
T* ResourceUtility::Convert(engine::Asset* asset) {
    if (asset == nullptr) {
        return nullptr;
    }
    T* typed = dynamic_cast<T*>(asset);
    if (typed == nullptr) {
        // Nobody gets this asset, so nobody else could give it back.
        UnLoadAsset(asset);
    }
    return typed;
}

template <typename T>
int ResourceUtility::LoadAssetWithAbsolutePath(const std::string& absoluteAssetPath,
                                               LoadComplete<T> onLoadComplete) {
    if (!onLoadComplete) {
        return -1;
    }
    return Load(absoluteAssetPath, T::StaticType(),
                [onLoadComplete = std::move(onLoadComplete)](engine::Asset* asset) {
                    onLoadComplete(Convert<T>(asset));
                },
                {});
}

template <typename T>
int ResourceUtility::LoadAssetWithRelativePath(const std::string& relativeAssetPath,
                                               LoadComplete<T> onLoadComplete) {
    if (!onLoadComplete) {
        return -1;
    }
    return LoadAssetWithAbsolutePath<T>(AssetPathUtility::GetCommonAssetPath(relativeAssetPath),
                                        std::move(onLoadComplete));
}

template <typename T>
engine::Task<T*> ResourceUtility::AwaitLoad(std::string absolutePath,
                                            std::optional<CancellationSource> cs) {
    auto pending = std::make_shared<PendingLoad>();
    const int id = Load(
        absolutePath, T::StaticType(),
        [pending](engine::Asset* asset) {
            pending->asset = asset;
            pending->finished = true;
        },
        [pending] { pending->finished = true; });
    const AbandonOnExit abandonOnExit(id, pending);
    // A named awaitable: g++ 12 destroys a lambda temporary inside a co_await expression
    // twice, which would drop the shared state's count once too often.
    engine::WaitUntilAwaitable arrived([pending] { return pending->finished; });
    co_await arrived;
    if (pending->asset != nullptr && cs && cs->IsCancellationRequested()) {
        UnLoadAsset(pending->asset);
        co_return nullptr;
    }
    co_return Convert<T>(pending->asset);
}

template <typename T>
engine::Task<T*> ResourceUtility::LoadAssetAsync(std::string assetPath, bool isRelativePath) {
    std::string path =
        isRelativePath ? AssetPathUtility::GetCommonAssetPath(assetPath) : std::move(assetPath);
    return AwaitLoad<T>(std::move(path), std::nullopt);
}

template <typename T>
engine::Task<T*> ResourceUtility::LoadAssetAsync(std::string assetPath, CancellationSource cs) {
    return AwaitLoad<T>(AssetPathUtility::GetCommonAssetPath(assetPath), std::move(cs));
}

}  // namespace game
