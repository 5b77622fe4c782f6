/*
 * Builds asset paths in two steps: a category method wraps the given path in its folder prefix and
 * extension, then Resolve turns that into the path to load. No result is kept here, so each call
 * follows the resolver installed at that moment.
 */
#include "game/utility/AssetPathUtility.h"

namespace game {

std::string AssetPathUtility::Resolve(const std::string& relativePathFromGameFolder) {
    if (resolver_ != nullptr) {
        // The resolver is given the path without the game folder and its answer is returned
        // unchanged, so it has to supply the complete path itself.
        return resolver_->FindVariantPath(relativePathFromGameFolder);
    }
    return std::string(kGameFolder) + relativePathFromGameFolder;
}

std::string AssetPathUtility::GetSceneAssetPath(const std::string& relativePath) {
    return Resolve(SceneRelativePath(relativePath));
}

std::string AssetPathUtility::GetEntityAssetPath(const std::string& relativePath) {
    return Resolve(EntityRelativePath(relativePath));
}

std::string AssetPathUtility::GetUIFormAssetPath(const std::string& relativePath) {
    return Resolve(UIFormRelativePath(relativePath));
}

std::string AssetPathUtility::GetCommonAssetPath(const std::string& relativePath) {
    return Resolve(relativePath);
}

std::string AssetPathUtility::GetSpritePath(const std::string& relativePath) {
    // "Icon/Coin" becomes "UI/Sprites/Icon/Coin.sprite", and with no resolver the result is
    // "Assets/Game/UI/Sprites/Icon/Coin.sprite".
    return Resolve(UISpriteRelativePath(relativePath));
}

std::string AssetPathUtility::SceneRelativePath(const std::string& relativePath) {
    return std::string(kScenePrefix) + relativePath + std::string(kSceneExtension);
}

std::string AssetPathUtility::EntityRelativePath(const std::string& relativePath) {
    return std::string(kEntityPrefix) + relativePath + std::string(kTemplateExtension);
}

std::string AssetPathUtility::UIFormRelativePath(const std::string& relativePath) {
    return std::string(kUIFormPrefix) + relativePath + std::string(kTemplateExtension);
}

std::string AssetPathUtility::UISpriteRelativePath(const std::string& relativePath) {
    return std::string(kUISpritePrefix) + relativePath + std::string(kSpriteExtension);
}

}  // namespace game
