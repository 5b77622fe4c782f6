#pragma once

#include <string>

namespace game {

// The asset paths the game builds, each resolved through the player's content variant
// (GameVariantSystem): "Assets/Game/..." or the same relative path under the variant's
// folder when the variant replaces that asset. Before the variant system exists (tools and
// tests that create none) every path resolves under "Assets/Game/".
class AssetPathUtility {
public:
    // "Scene/" + relativePath + ".scene".
    static std::string GetSceneAssetPath(const std::string& relativePath);
    // "Entity/" + relativePath + ".prefab".
    static std::string GetEntityAssetPath(const std::string& relativePath);
    // "UI/Form/" + relativePath + ".prefab".
    static std::string GetUIFormAssetPath(const std::string& relativePath);
    // relativePath as it is, ending included ("Setting/RoadSetting.asset").
    static std::string GetCommonAssetPath(const std::string& relativePath);
    // "UI/Sprites/" + relativePath + ".sprite"; the sprite loader maps it to its PNG.
    static std::string GetSpritePath(const std::string& relativePath);

private:
    AssetPathUtility() = delete;

    static std::string Resolve(const std::string& relativePathFromGameFolder);
};

}  // namespace game
