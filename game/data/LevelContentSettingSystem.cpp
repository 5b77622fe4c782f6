/*
 * Keeps one level setting asset loaded at a time and hands out a pointer taken from it. A load
 * first lets go of the old asset, builds the path from the save data's level, awaits the record
 * and checks its type before it sets either field. The asset and the setting pointer are set and
 * cleared together, because the pointer is obtained from the asset.
 */
#include "game/data/LevelContentSettingSystem.h"

#include <string>

#include "engine/assets/SettingsAsset.h"
#include "game/data/GameDataSystem.h"
#include "game/data/LevelContentSetting.h"
#include "game/kernel/GameLogicException.h"
#include "game/utility/AssetPathUtility.h"
#include "game/utility/ResourceUtility.h"

namespace game {

std::string LevelContentSettingSystem::LevelSettingPath(int contentLevel) {
    return "Setting/LevelSettings/" + std::to_string(contentLevel) + ".asset";
}

engine::Task<void> LevelContentSettingSystem::LoadCurrentLevelSettingAsync() {
    // Clearing first means that a throw further down leaves both fields null instead of pointing
    // at the previous level.
    Unload();
    const GameDataSystem* data = GameDataSystem::Get();
    if (data == nullptr) {
        throw GameLogicException("GameDataSystem 不存在");
    }
    const std::string path = LevelSettingPath(data->Level());
    engine::RecordAsset* asset =
        co_await ResourceUtility::LoadAssetAsync<engine::RecordAsset>(path, true);
    const auto* typed =
        dynamic_cast<const engine::SettingsAsset<game::LevelContentSetting>*>(asset);
    if (typed == nullptr) {
        const std::string absolutePath = AssetPathUtility::GetCommonAssetPath(path);
        if (asset != nullptr) {
            // Loaded as any record, so the reader had nothing against it.
            const std::string problem = absolutePath + ": holds a " + asset->Record().Name() +
                                        " record, not a LevelContentSetting";
            // The problem text is built before this release because it reads the record's name
            // from the asset.
            ResourceUtility::UnLoadAsset(asset);
            ResourceUtility::ThrowWithProblem("无法载入" + absolutePath, problem);
        }
        ResourceUtility::ThrowLoadFailed("无法载入" + absolutePath, absolutePath);
    }
    asset_ = asset;
    levelContentSetting_ = &typed->Data();
}

void LevelContentSettingSystem::OnDisable() {
    SystemBase::OnDisable();
    Unload();
}

void LevelContentSettingSystem::Unload() {
    if (asset_ != nullptr) {
        ResourceUtility::UnLoadAsset(asset_);
        asset_ = nullptr;
    }
    levelContentSetting_ = nullptr;
}

}  // namespace game
