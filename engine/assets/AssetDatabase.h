#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/assets/Asset.h"

namespace engine {

// Called from AssetDatabase::DeliverFinished. duration is the real time in seconds from the
// request to the delivery; userData is whatever the caller passed to LoadAsset.
struct LoadCallbacks {
    std::function<void(const std::string& path, Asset* asset, float duration, void* userData)>
        onSuccess;
    std::function<void(const std::string& path, const std::string& message, void* userData)>
        onFailure;
};

// Every asset the game has loaded, by path and type, with a count of its users.
//
// Paths are "Assets/Game/..." and map onto the folder set as the root (the repository's
// assets/ folder): "Assets/Game/Setting/RoadSetting.asset" is
// <root>/Game/Setting/RoadSetting.asset. Paths come from content files, so anything that
// could leave the root is refused.
class AssetDatabase {
public:
    static AssetDatabase& Instance();
    // Frees every asset, drops undelivered requests and forgets the root (tests).
    void Reset();
    // Counts the resets: a pointer kept from an earlier generation points at a freed asset.
    unsigned Generation() const { return generation_; }

    // The folder holding Game/. Unless set, it is found at first use by walking up from the
    // current directory and then from the executable's directory to the first assets/Game.
    void SetRoot(std::filesystem::path root);
    const std::filesystem::path& Root();

    // "" for a well-formed asset path, else what is wrong with it.
    static std::string PathProblem(std::string_view path);
    // Filesystem path of an asset path; throws AssetError for a malformed one.
    std::filesystem::path ResolvePath(std::string_view path);

    // Starts a load and returns its request id. The file may be read at once, but the
    // callbacks only ever run from DeliverFinished, never inside this call, so a caller can
    // rely on the result arriving on a later frame. A successful load holds one reference,
    // released with UnloadAsset (at once when there is no onSuccess to hand it to).
    int LoadAsset(const std::string& path, const AssetType& type, LoadCallbacks callbacks,
                  void* userData = nullptr);
    // Runs the callbacks of every load finished so far, in request order; the framework calls
    // it once per frame. Loads requested from inside a callback are delivered next time. A
    // callback that throws is logged and the others still run.
    void DeliverFinished();
    // Requests whose callbacks have not run yet.
    std::size_t PendingCount() const { return pending_.size(); }

    // Loads (or finds) an asset right away and takes a reference; throws AssetError. For tools
    // and for code that cannot wait a frame.
    Asset* LoadAssetNow(const std::string& path, const AssetType& type);
    template <typename T>
    T* LoadAssetNow(const std::string& path) {
        return static_cast<T*>(LoadAssetNow(path, T::StaticType()));
    }

    // Releases one reference; the asset is freed when none is left. Throws AssetError for an
    // asset this database does not hold.
    void UnloadAsset(Asset* asset);

    bool IsLoaded(std::string_view path, const AssetType& type) const;
    // Loaded as any type.
    bool IsLoaded(std::string_view path) const;
    std::size_t LoadedCount() const { return assets_.size(); }

    // Reads an asset without caching it: the content checker's strict pass. Problems go to
    // the list (or throw, without one); returns null when there were any.
    std::unique_ptr<Asset> ReadAsset(const std::string& path, const AssetType& type, ReadMode mode,
                                     std::vector<std::string>* problems);

private:
    AssetDatabase() = default;

    struct Delivery {
        int id;
        std::string path;
        Asset* asset;
        std::string message;
        LoadCallbacks callbacks;
        void* userData;
        double requestTime;
    };
    using Key = std::pair<std::string, const AssetType*>;
    struct KeyLess {
        bool operator()(const Key& a, const Key& b) const {
            if (a.first != b.first) {
                return a.first < b.first;
            }
            return std::less<const AssetType*>()(a.second, b.second);
        }
    };

    Asset* Acquire(const std::string& path, const AssetType& type);
    std::vector<std::uint8_t> ReadFile(const std::string& path);

    std::filesystem::path root_;
    std::map<Key, std::unique_ptr<Asset>, KeyLess> assets_;
    std::vector<Delivery> pending_;
    int nextRequestId_ = 1;
    unsigned generation_ = 0;
};

}  // namespace engine
