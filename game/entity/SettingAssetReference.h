#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <typeinfo>
#include <utility>

#include "engine/assets/Record.h"
#include "engine/assets/SettingsAsset.h"

namespace game {

namespace setting_reference_detail {
// The registered name of a record type, for messages ("PlayerCarSetting").
std::string RecordName(const std::type_info& type);
// Loads the asset at path as whatever record it declares; throws GameLogicException naming
// the owner and the path when the path is empty or the file cannot be read.
engine::RecordAsset& Acquire(const std::string& path, const std::type_info& wanted,
                             const std::string& ownerName);
void Release(engine::RecordAsset& asset);
// Releases the asset, then throws GameLogicException naming the owner, the path and both
// record types.
[[noreturn]] void ThrowWrongType(engine::RecordAsset& asset, const std::type_info& wanted,
                                 const std::string& ownerName);
}  // namespace setting_reference_detail

// While a level is loaded its entities' settings assets stay in the asset database: a car
// made mid-race (a pool growing) would otherwise read and parse its settings file again.
// Between BeginHold and EndHold every settings asset a reference reads keeps one reference,
// given back by EndHold. Outside a hold an asset is released at once, as before.
struct SettingAssetHold {
    static void BeginHold();
    static void EndHold();
    static bool Holding();
    // Assets kept by the hold under way.
    static std::size_t HeldCount();

    SettingAssetHold() = delete;
};

// A template field naming a settings asset ("Assets/Game/Setting/....asset") that holds a T.
// The record is read the first time it is asked for and kept as a copy, so the entity never
// depends on how long the asset database keeps the file; the asset itself is released again
// at once. Reading a new path from content drops the kept record.
template <typename T>
class SettingAssetReference {
public:
    SettingAssetReference() = default;
    explicit SettingAssetReference(std::string path) : asset_(std::move(path)) {}

    const std::string& Path() const { return asset_.Path(); }
    const engine::AssetRef<engine::RecordAsset>& Asset() const { return asset_; }
    void SetAsset(engine::AssetRef<engine::RecordAsset> asset) {
        asset_ = std::move(asset);
        record_.reset();
    }
    bool IsLoaded() const { return record_.has_value(); }

    // The record, loaded on first use. An empty path, a file that cannot be read and a file
    // holding another record type throw GameLogicException naming ownerName and the path;
    // nothing is kept then, so the next call tries again.
    const T& Get(const std::string& ownerName) const {
        if (!record_) {
            engine::RecordAsset& asset =
                setting_reference_detail::Acquire(asset_.Path(), typeid(T), ownerName);
            const auto* typed = dynamic_cast<const engine::SettingsAsset<T>*>(&asset);
            if (typed == nullptr) {
                setting_reference_detail::ThrowWrongType(asset, typeid(T), ownerName);
            }
            record_.emplace(typed->Data());
            setting_reference_detail::Release(asset);
        }
        return *record_;
    }

private:
    engine::AssetRef<engine::RecordAsset> asset_;
    mutable std::optional<T> record_;
};

}  // namespace game

namespace engine {

// Written in content exactly like a plain asset reference.
template <typename T>
struct FieldCodec<game::SettingAssetReference<T>> {
    using Path = AssetRef<RecordAsset>;

    static void Read(const Json& json, game::SettingAssetReference<T>& value, ReadContext& ctx) {
        Path path = value.Asset();
        FieldCodec<Path>::Read(json, path, ctx);
        if (path != value.Asset()) {
            value.SetAsset(std::move(path));
        }
    }
    static Json Write(const game::SettingAssetReference<T>& value) {
        return FieldCodec<Path>::Write(value.Asset());
    }
};

}  // namespace engine
