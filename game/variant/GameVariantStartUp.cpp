/*
 * Runs the variant choice as one coroutine: load the setting, let it choose, release it, create
 * the system, then load the asset list if a variant was chosen.
 */
#include "game/variant/GameVariantStartUp.h"

#include <optional>
#include <string>
#include <utility>

#include "engine/assets/SettingsAsset.h"
#include "game/kernel/GameLogicException.h"
#include "game/utility/ResourceUtility.h"
#include "game/variant/GameVariantSetting.h"
#include "game/variant/GameVariantSystem.h"

namespace game {

engine::Task<void> GameVariantLoadAsync() {
    const std::string path(GameVariantSetting::kAssetPath);
    auto* asset =
        co_await ResourceUtility::LoadAssetAsync<engine::SettingsAsset<GameVariantSetting>>(path,
                                                                                            false);
    if (asset == nullptr) {
        ResourceUtility::ThrowLoadFailed("无法载入" + path, path);
    }
    // CheckIsUseVariant returns a pointer into the asset's own vector, so the entry is copied out
    // before the asset is released.
    std::optional<VariantConfig> chosen;
    try {
        const VariantConfig* config = nullptr;
        if (asset->Data().CheckIsUseVariant(config)) {
            chosen = *config;
        }
    } catch (...) {
        // The choice can throw, for one when GameDataSystem is missing, and the asset must be
        // released on that way out too.
        ResourceUtility::UnLoadAsset(asset);
        throw;
    }
    // The system keeps its own copy of the choice; the setting is not needed again this run.
    ResourceUtility::UnLoadAsset(asset);
    // Read before chosen is moved from.
    const bool useVariant = chosen.has_value();
    GameVariantSystem* system = SystemBase::New<GameVariantSystem>(std::move(chosen));
    if (useVariant) {
        co_await system->LoadVariantAssetDataAsync();
    }
}

}  // namespace game
