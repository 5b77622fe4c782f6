/*
 * Turns asset paths into files under one root folder, loads them through their AssetType and
 * shares the results by reference count. LoadAsset and LoadAssetNow both go through Acquire, which
 * looks in assets_ first and calls ReadAsset on a miss; ReadAsset reaches the disk through
 * ReadFile, ResolvePath and PathProblem. LoadAsset reads at once but parks the outcome in pending_
 * until DeliverFinished runs the callbacks. Deliveries hold raw pointers into assets_, which owns
 * the objects, so each successful load needs one matching UnloadAsset.
 */
#include "engine/assets/AssetDatabase.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/assets/AssetError.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

constexpr std::string_view kPrefix = "Assets/";

// Returns the first "assets" folder that contains "Game", going upwards, or an empty path. An
// empty start skips the loop, so a failed lookup of the starting folder needs no check by the
// caller.
std::filesystem::path FindRootAbove(std::filesystem::path start) {
    std::error_code error;
    for (std::filesystem::path dir = start; !dir.empty(); dir = dir.parent_path()) {
        const std::filesystem::path candidate = dir / "assets";
        if (std::filesystem::is_directory(candidate / "Game", error)) {
            return candidate;
        }
        // The parent of "/" is "/" itself, so without this test the loop would never end at the
        // filesystem root.
        if (dir == dir.parent_path()) {
            break;
        }
    }
    return {};
}

std::filesystem::path ExecutableDirectory() {
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : exe.parent_path();
}

}  // namespace

AssetDatabase& AssetDatabase::Instance() {
    static AssetDatabase database;
    return database;
}

void AssetDatabase::Reset() {
    // Deliveries point into assets_, so they go before the assets they refer to.
    pending_.clear();
    assets_.clear();
    root_.clear();
    // Ids start again from 1, so an id is unique only within one generation.
    nextRequestId_ = 1;
    ++generation_;
}

void AssetDatabase::SetRoot(std::filesystem::path root) {
    root_ = std::move(root);
}

const std::filesystem::path& AssetDatabase::Root() {
    // The search result is kept in root_, so later calls do no disk work. A failed search leaves
    // root_ empty, and the next call tries again.
    if (root_.empty()) {
        std::error_code error;
        const std::filesystem::path cwd = std::filesystem::current_path(error);
        root_ = FindRootAbove(cwd);
        if (root_.empty()) {
            root_ = FindRootAbove(ExecutableDirectory());
        }
        if (root_.empty()) {
            throw AssetError("no assets/Game folder above " + cwd.string() + " or " +
                             ExecutableDirectory().string() + "; set the asset root");
        }
    }
    return root_;
}

std::string AssetDatabase::PathProblem(std::string_view path) {
    if (path.empty()) {
        return "empty asset path";
    }
    const std::string quoted = "\"" + std::string(path) + "\"";
    if (path.find('\\') != std::string_view::npos) {
        return quoted + ": asset paths use '/', not '\\'";
    }
    if (path.front() == '/' || (path.size() > 1 && path[1] == ':')) {
        return quoted + ": absolute paths are not asset paths";
    }
    if (!path.starts_with(kPrefix)) {
        return quoted + ": asset paths start with \"Assets/\"";
    }
    if (path.find('\0') != std::string_view::npos) {
        return quoted + ": asset paths cannot hold a NUL character";
    }
    // The prefix is cut off and the remainder checked one folder name at a time. "Assets/Game/"
    // leaves "Game/", which splits into "Game" and an empty part, so a trailing slash is refused.
    std::string_view rest = path.substr(kPrefix.size());
    if (rest.empty()) {
        return quoted + ": names no file";
    }
    while (true) {
        const std::size_t slash = rest.find('/');
        const std::string_view part = rest.substr(0, slash);
        if (part == "..") {
            return quoted + ": \"..\" is not allowed in asset paths";
        }
        // Refusing an empty part also matters to ResolvePath: "Assets//etc/x" would leave
        // "/etc/x", and joining an absolute path with operator/ discards the root.
        if (part.empty() || part == ".") {
            return quoted + ": empty or \".\" folder name";
        }
        if (slash == std::string_view::npos) {
            break;
        }
        rest = rest.substr(slash + 1);
    }
    return {};
}

std::filesystem::path AssetDatabase::ResolvePath(std::string_view path) {
    const std::string problem = PathProblem(path);
    if (!problem.empty()) {
        throw AssetError("invalid asset path " + problem);
    }
    return Root() / std::filesystem::path(path.substr(kPrefix.size()));
}

std::vector<std::uint8_t> AssetDatabase::ReadFile(const std::string& path) {
    const std::filesystem::path file = ResolvePath(path);
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        throw AssetError(path + ": no such file (" + file.string() + ")");
    }
    std::ifstream in(file, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    if (in.bad()) {
        throw AssetError(path + ": cannot read " + file.string());
    }
    return bytes;
}

std::unique_ptr<Asset> AssetDatabase::ReadAsset(const std::string& path, const AssetType& type,
                                                ReadMode mode, std::vector<std::string>* problems) {
    try {
        // The extension is checked before the disk is touched, so a wrong type is reported even
        // when the file does not exist.
        const std::string wrongType = type.ExtensionProblem(path);
        if (!wrongType.empty()) {
            throw AssetError(path + ": " + wrongType);
        }
        AssetSource source{path, ReadFile(path), mode, problems};
        // The list may already hold problems from other assets, so only growth counts. With 3
        // entries before and 5 after, the loader added 2 and its asset is dropped.
        const std::size_t before = problems != nullptr ? problems->size() : 0;
        std::unique_ptr<Asset> asset = type.Load(source);
        if (problems != nullptr && problems->size() != before) {
            return nullptr;
        }
        if (asset == nullptr) {
            throw AssetError(path + ": the " + type.Name() + " loader returned nothing");
        }
        // Path and type together form the key by which UnloadAsset finds the entry again.
        asset->path_ = path;
        asset->type_ = &type;
        return asset;
    } catch (const AssetError& e) {
        // Only AssetError is turned into a list entry; other exceptions reach the caller even when
        // a list was given.
        if (problems == nullptr) {
            throw;
        }
        problems->push_back(e.what());
        return nullptr;
    }
}

Asset* AssetDatabase::Acquire(const std::string& path, const AssetType& type) {
    // The key holds the address of the type, so one path loaded as two types gives two separate
    // assets.
    Key key(path, &type);
    auto it = assets_.find(key);
    if (it == assets_.end()) {
        // Without a problem list ReadAsset throws instead of returning null, so no null asset
        // enters the map. A failed load leaves no entry, and the next request reads the file
        // again.
        std::unique_ptr<Asset> asset = ReadAsset(path, type, ReadMode::Lenient, nullptr);
        it = assets_.emplace(std::move(key), std::move(asset)).first;
    }
    ++it->second->refCount_;
    return it->second.get();
}

int AssetDatabase::LoadAsset(const std::string& path, const AssetType& type,
                             LoadCallbacks callbacks, void* userData) {
    const int id = nextRequestId_++;
    // The request time is taken before the read, so the reported duration includes it.
    Delivery delivery{
        id, path, nullptr, {}, std::move(callbacks), userData, Time::RealtimeSinceStartup()};
    try {
        delivery.asset = Acquire(path, type);
    } catch (const std::exception& e) {
        // The failure is stored and the caller still gets an id; a null asset is what marks the
        // delivery as failed.
        delivery.message = e.what();
    }
    pending_.push_back(std::move(delivery));
    return id;
}

void AssetDatabase::DeliverFinished() {
    std::vector<Delivery> finished;
    // Callbacks may call LoadAsset, which appends to pending_. Swapping the list out first keeps
    // this loop's iterators valid and leaves new requests for the next call.
    finished.swap(pending_);
    const double now = Time::RealtimeSinceStartup();
    for (Delivery& d : finished) {
        try {
            if (d.asset != nullptr) {
                if (d.callbacks.onSuccess) {
                    d.callbacks.onSuccess(d.path, d.asset, static_cast<float>(now - d.requestTime),
                                          d.userData);
                } else {
                    // Nobody was given the asset, so nobody could ever unload it.
                    UnloadAsset(d.asset);
                }
            } else if (d.callbacks.onFailure) {
                d.callbacks.onFailure(d.path, d.message, d.userData);
            } else {
                Log::Error("asset load failed with nobody listening: " + d.message);
            }
        } catch (const std::exception& e) {
            Log::Error("exception in the load callback of " + d.path + ": " + e.what());
        }
    }
}

Asset* AssetDatabase::LoadAssetNow(const std::string& path, const AssetType& type) {
    return Acquire(path, type);
}

void AssetDatabase::UnloadAsset(Asset* asset) {
    if (asset == nullptr) {
        throw AssetError("UnloadAsset: null asset");
    }
    auto it = assets_.find(Key(asset->path_, asset->type_));
    // The pointer comparison rejects an asset made by ReadAsset directly, even when the same path
    // and type is also loaded here.
    if (it == assets_.end() || it->second.get() != asset) {
        throw AssetError("UnloadAsset: " + asset->path_ + " is not loaded");
    }
    // After two loads the count is 2: the first unload leaves 1 and keeps the asset, the second
    // erases the entry and destroys it.
    if (--asset->refCount_ == 0) {
        assets_.erase(it);
    }
}

bool AssetDatabase::IsLoaded(std::string_view path, const AssetType& type) const {
    return assets_.find(Key(std::string(path), &type)) != assets_.end();
}

// True as soon as LoadAsset returns from a successful read, even though its callback has not run
// yet.
bool AssetDatabase::IsLoaded(std::string_view path) const {
    for (const auto& [key, asset] : assets_) {
        if (key.first == path) {
            return true;
        }
    }
    return false;
}

}  // namespace engine
