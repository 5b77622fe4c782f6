/*
 * Answers path lookups by testing a relative path against the chosen variant's asset list and
 * putting either the variant folder or the game folder in front. The category getters first build
 * the relative form through AssetPathUtility, then share FindVariantPath. The object registers
 * itself as resolver while enabled. Construction sets only the choice; the list arrives later
 * through LoadVariantAssetDataAsync, and until then lookups give default paths.
 */
#include "game/variant/GameVariantSystem.h"

#include <utility>

#include "engine/assets/SettingsAsset.h"
#include "game/kernel/GameLogicException.h"
#include "game/utility/ResourceUtility.h"

namespace game {

GameVariantSystem::GameVariantSystem(std::optional<VariantConfig> currentVariantConfig)
    : currentVariantConfig_(std::move(currentVariantConfig)) {}

GameVariantSystem::~GameVariantSystem() {
    // The resolver is registered by the address of this object, so it is withdrawn here as well,
    // in case destruction comes without OnDisable.
    AssetPathUtility::ClearResolver(this);
}

void GameVariantSystem::OnEnable() {
    SpecificSystemBase::OnEnable();
    AssetPathUtility::SetResolver(this);
}

void GameVariantSystem::OnDisable() {
    SpecificSystemBase::OnDisable();
    AssetPathUtility::ClearResolver(this);
}

GameVariantLogic GameVariantSystem::CurrentLogic() {
    const GameVariantSystem* system = Get();
    // A missing system and a system without a variant give the same answer, so callers need no
    // check of their own.
    if (system == nullptr || !system->currentVariantConfig_) {
        return GameVariantLogic::Default;
    }
    return system->currentVariantConfig_->Logic();
}

const VariantConfig* GameVariantSystem::CurrentVariantConfig() const {
    // The pointer leads into this object's member and must not outlive the system.
    return currentVariantConfig_ ? &*currentVariantConfig_ : nullptr;
}

const VariantAssetData* GameVariantSystem::CurrentVariantAssetData() const {
    return currentVariantAssetData_ ? &*currentVariantAssetData_ : nullptr;
}

std::string GameVariantSystem::VariantAssetDataPath(const std::string& folder) {
    // kVariantsFolder already ends in a slash, the folder name does not: "B" gives
    // "Assets/Game/Variants/B/VariantAssetData.asset".
    return std::string(kVariantsFolder) + folder + "/" + std::string(kVariantAssetDataFileName);
}

engine::Task<void> GameVariantSystem::LoadVariantAssetDataAsync() {
    if (!currentVariantConfig_) {
        co_return;
    }
    const std::string path = VariantAssetDataPath(currentVariantConfig_->Folder());
    auto* asset = co_await ResourceUtility::LoadAssetAsync<engine::SettingsAsset<VariantAssetData>>(
        path, false);
    if (asset == nullptr) {
        ResourceUtility::ThrowLoadFailed("无法载入" + path, path);
    }
    // The system keeps its own copy (Init changes it), so the asset can go at once.
    currentVariantAssetData_ = asset->Data();
    ResourceUtility::UnLoadAsset(asset);
    // ContainAsset asks only the set that Init builds, so this has to come before the resolution
    // change is announced; otherwise paths resolved again would still come out as default ones.
    currentVariantAssetData_->Init();
    // Paths resolved before the list was in may now point into the variant's folder.
    AssetPathUtility::ResolutionChanged();
}

std::string GameVariantSystem::FindVariantPath(
    const std::string& relativePathFromGameFolder) const {
    // With folder "B" and "UI/Form/MainForm.prefab" in its list, that path becomes
    // "Assets/Game/Variants/B/UI/Form/MainForm.prefab"; an unlisted path falls through to the game
    // folder.
    if (currentVariantConfig_ && currentVariantAssetData_ &&
        currentVariantAssetData_->ContainAsset(relativePathFromGameFolder)) {
        return std::string(kVariantsFolder) + currentVariantConfig_->Folder() + "/" +
               relativePathFromGameFolder;
    }
    return std::string(kGameFolder) + relativePathFromGameFolder;
}

std::string GameVariantSystem::GetVariantSceneAssetPath(const std::string& relativePath) const {
    return FindVariantPath(SceneRelativePath(relativePath));
}

std::string GameVariantSystem::GetVariantEntityAssetPath(const std::string& relativePath) const {
    return FindVariantPath(EntityRelativePath(relativePath));
}

std::string GameVariantSystem::GetVariantUIFormAssetPath(const std::string& relativePath) const {
    return FindVariantPath(UIFormRelativePath(relativePath));
}

std::string GameVariantSystem::GetVariantUISpriteAssetPath(const std::string& relativePath) const {
    return FindVariantPath(UISpriteRelativePath(relativePath));
}

std::string GameVariantSystem::GetVariantCommonAssetPath(const std::string& relativePath) const {
    // Nothing is added here, so the caller passes the category folder and the file ending itself.
    return FindVariantPath(relativePath);
}

std::string GameVariantSystem::SceneRelativePath(const std::string& relativePath) {
    return AssetPathUtility::SceneRelativePath(relativePath);
}

std::string GameVariantSystem::EntityRelativePath(const std::string& relativePath) {
    return AssetPathUtility::EntityRelativePath(relativePath);
}

std::string GameVariantSystem::UIFormRelativePath(const std::string& relativePath) {
    return AssetPathUtility::UIFormRelativePath(relativePath);
}

std::string GameVariantSystem::UISpriteRelativePath(const std::string& relativePath) {
    return AssetPathUtility::UISpriteRelativePath(relativePath);
}

}  // namespace game
