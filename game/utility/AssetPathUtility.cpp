#include "game/utility/AssetPathUtility.h"

#include "game/variant/GameVariantSystem.h"

namespace game {

std::string AssetPathUtility::Resolve(const std::string& relativePathFromGameFolder) {
    if (const GameVariantSystem* system = GameVariantSystem::Get()) {
        return system->FindVariantPath(relativePathFromGameFolder);
    }
    return std::string(GameVariantSystem::kGameFolder) + relativePathFromGameFolder;
}

std::string AssetPathUtility::GetSceneAssetPath(const std::string& relativePath) {
    return Resolve(GameVariantSystem::SceneRelativePath(relativePath));
}

std::string AssetPathUtility::GetEntityAssetPath(const std::string& relativePath) {
    return Resolve(GameVariantSystem::EntityRelativePath(relativePath));
}

std::string AssetPathUtility::GetUIFormAssetPath(const std::string& relativePath) {
    return Resolve(GameVariantSystem::UIFormRelativePath(relativePath));
}

std::string AssetPathUtility::GetCommonAssetPath(const std::string& relativePath) {
    return Resolve(relativePath);
}

std::string AssetPathUtility::GetSpritePath(const std::string& relativePath) {
    return Resolve(GameVariantSystem::UISpriteRelativePath(relativePath));
}

}  // namespace game
