/*
 * Loads settings assets for SettingAssetReference and decides when their references go back to the
 * asset database. Each successful Acquire is paired with one Release, either directly or through
 * ThrowWrongType. During a hold, the first Release of a path keeps its reference and notes the
 * path, and EndHold later gives those references back. The hold flag and the path list are shared
 * by all references and have no lock.
 */
#include "game/entity/SettingAssetReference.h"

#include <algorithm>
#include <exception>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "game/kernel/GameLogicException.h"
#include "game/kernel/TypeName.h"

namespace game {

namespace {
bool holding = false;
// Paths kept by the hold; each holds one reference of its asset.
std::vector<std::string>& HeldPaths() {
    static std::vector<std::string> paths;
    return paths;
}
}  // namespace

void SettingAssetHold::BeginHold() {
    holding = true;
}

void SettingAssetHold::EndHold() {
    holding = false;
    engine::AssetDatabase& assets = engine::AssetDatabase::Instance();
    // The list stores paths, not assets, so loading again is how the pointer is found. That adds a
    // reference, hence two unloads: the count goes from 1 held to 2, then to 0.
    for (const std::string& path : HeldPaths()) {
        // Gone already when the database was reset meanwhile (tests).
        if (assets.IsLoaded(path, engine::RecordAsset::StaticType())) {
            engine::Asset* asset = assets.LoadAssetNow(path, engine::RecordAsset::StaticType());
            assets.UnloadAsset(asset);
            assets.UnloadAsset(asset);
        }
    }
    HeldPaths().clear();
}

bool SettingAssetHold::Holding() {
    return holding;
}

std::size_t SettingAssetHold::HeldCount() {
    return HeldPaths().size();
}

}  // namespace game

namespace game::setting_reference_detail {

std::string RecordName(const std::type_info& type) {
    if (const engine::RecordType* record =
            engine::RecordRegistry::Instance().Find(std::type_index(type))) {
        // A type that is not registered falls back to its C++ type name.
        return record->Name();
    }
    return TypeFullName(type);
}

engine::RecordAsset& Acquire(const std::string& path, const std::type_info& wanted,
                             const std::string& ownerName) {
    if (path.empty()) {
        throw GameLogicException("实体 " + ownerName + " 没有配置 " + RecordName(wanted) + " 设置");
    }
    try {
        // Loaded as a plain RecordAsset; whether it holds the wanted type is checked by the
        // caller, which owes one Release.
        return *engine::AssetDatabase::Instance().LoadAssetNow<engine::RecordAsset>(path);
    } catch (const std::exception& e) {
        throw GameLogicException("实体 " + ownerName + " 无法载入设置 " + path + ": " + e.what());
    }
}

void Release(engine::RecordAsset& asset) {
    std::vector<std::string>& held = HeldPaths();
    // One reference per path is enough. Example: two cars read the same file; the first release
    // keeps the count at 1, the second load makes it 2 and its release brings it back to 1.
    if (holding && std::find(held.begin(), held.end(), asset.Path()) == held.end()) {
        held.push_back(asset.Path());
        return;
    }
    engine::AssetDatabase::Instance().UnloadAsset(&asset);
}

void ThrowWrongType(engine::RecordAsset& asset, const std::type_info& wanted,
                    const std::string& ownerName) {
    // Built before the release, which may free the asset whose path and record name it reads.
    const std::string message = "实体 " + ownerName + " 的设置 " + asset.Path() + " 是 " +
                                asset.Record().Name() + ",不是 " + RecordName(wanted);
    Release(asset);
    throw GameLogicException(message);
}

}  // namespace game::setting_reference_detail
