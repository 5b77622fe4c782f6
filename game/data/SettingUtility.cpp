#include "game/data/SettingUtility.h"

#include <cstddef>
#include <string>
#include <tuple>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/SettingsAsset.h"
#include "engine/async/WhenAll.h"
#include "game/data/AdvertisementSetting.h"
#include "game/data/CarControlSetting.h"
#include "game/data/GameDataSystem.h"
#include "game/data/GameSetting.h"
#include "game/data/QualitySetting.h"
#include "game/data/ReportSetting.h"
#include "game/data/RoadSetting.h"
#include "game/kernel/GameLogicException.h"
#include "game/utility/ResourceUtility.h"

namespace game {
namespace {

engine::Task<engine::RecordAsset*> LoadRecord(std::size_t index) {
    // Loaded as any record, so that a file of the wrong record type is told apart from a
    // missing one.
    return ResourceUtility::LoadAssetAsync<engine::RecordAsset>(
        std::string(SettingUtility::kSettingPaths[index]), true);
}

// The record in asset when it holds a T; else null, and the asset is released.
template <typename T>
const T* Keep(engine::RecordAsset*& asset) {
    const auto* typed = dynamic_cast<const engine::SettingsAsset<T>*>(asset);
    if (typed == nullptr) {
        ResourceUtility::UnLoadAsset(asset);
        asset = nullptr;
        return nullptr;
    }
    return &typed->Data();
}

}  // namespace

engine::Task<void> SettingUtility::LoadSettingsAsync() {
    const auto results = co_await engine::WhenAll(LoadRecord(0), LoadRecord(1), LoadRecord(2),
                                                  LoadRecord(3), LoadRecord(4), LoadRecord(5));
    std::array<engine::RecordAsset*, 6> assets = std::apply(
        [](auto... asset) { return std::array<engine::RecordAsset*, 6>{asset...}; }, results);
    for (std::size_t i = 0; i < assets.size(); ++i) {
        if (assets[i] == nullptr) {
            for (engine::RecordAsset* loaded : assets) {
                ResourceUtility::UnLoadAsset(loaded);
            }
            const std::string path =
                AssetPathUtility::GetCommonAssetPath(std::string(kSettingPaths[i]));
            ResourceUtility::ThrowLoadFailed("无法载入" + path, path);
        }
    }

    UnloadSettings();
    gameSetting = Keep<game::GameSetting>(assets[0]);
    qualitySetting = Keep<game::QualitySetting>(assets[1]);
    roadSetting = Keep<game::RoadSetting>(assets[2]);
    carControlSetting = Keep<game::CarControlSetting>(assets[3]);
    reportSetting = Keep<game::ReportSetting>(assets[4]);
    advertisementSetting = Keep<game::AdvertisementSetting>(assets[5]);
    for (std::size_t i = 0; i < assets.size(); ++i) {
        loadedAssets[i] = assets[i];
    }
    loadedGeneration = engine::AssetDatabase::Instance().Generation();

    if (GameDataSystem* data = GameDataSystem::Get()) {
        // Read at every level-up, so a record set later (tests) is followed too.
        data->SetMaxLevelCountSource([] {
            const game::GameSetting* setting = SettingUtility::GameSetting();
            if (setting == nullptr) {
                throw GameLogicException("GameSetting 没有载入");
            }
            return setting->MAXLevelCount();
        });
    }
}

void SettingUtility::UnloadSettings() {
    // Assets of an earlier generation went with the database's reset (a second boot in one
    // process); giving them back would touch freed memory.
    const bool current = loadedGeneration == engine::AssetDatabase::Instance().Generation();
    for (engine::Asset*& asset : loadedAssets) {
        if (current) {
            ResourceUtility::UnLoadAsset(asset);
        }
        asset = nullptr;
    }
    gameSetting = nullptr;
    qualitySetting = nullptr;
    roadSetting = nullptr;
    carControlSetting = nullptr;
    reportSetting = nullptr;
    advertisementSetting = nullptr;
}

}  // namespace game
