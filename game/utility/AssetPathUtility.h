#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace game {

// Turns a path relative to the game folder into the asset path to load: the content variant
// of the run may replace the asset with its own copy. The variant system implements it and
// installs itself while it is registered (AssetPathUtility::SetResolver).
class IAssetPathResolver {
public:
    virtual std::string FindVariantPath(const std::string& relativePathFromGameFolder) const = 0;

protected:
    ~IAssetPathResolver() = default;
};

// The asset paths the game builds, each resolved through the player's content variant
// (GameVariantSystem): "Assets/Game/..." or the same relative path under the variant's
// folder when the variant replaces that asset. Before the variant system exists (tools and
// tests that create none) every path resolves under "Assets/Game/".
class AssetPathUtility {
public:
    static constexpr std::string_view kGameFolder = "Assets/Game/";

    static constexpr std::string_view kScenePrefix = "Scene/";
    static constexpr std::string_view kEntityPrefix = "Entity/";
    static constexpr std::string_view kUIFormPrefix = "UI/Form/";
    static constexpr std::string_view kUISpritePrefix = "UI/Sprites/";

    // Scenes and templates (entities and UI forms) are the engine's ".scene" and ".prefab"
    // files. Sprites are addressed as ".sprite" so variant lists keep one form for every
    // kind of asset; the sprite loader reads the PNG of the same name (ResourceUtility).
    static constexpr std::string_view kSceneExtension = ".scene";
    static constexpr std::string_view kTemplateExtension = ".prefab";
    static constexpr std::string_view kSpriteExtension = ".sprite";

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

    // The path relative to the game folder that each category builds (the form variant lists
    // use): "Scene/" + path + ".scene", "Entity/" + path + ".prefab", "UI/Form/" + path +
    // ".prefab", "UI/Sprites/" + path + ".sprite".
    static std::string SceneRelativePath(const std::string& relativePath);
    static std::string EntityRelativePath(const std::string& relativePath);
    static std::string UIFormRelativePath(const std::string& relativePath);
    static std::string UISpriteRelativePath(const std::string& relativePath);

    // The resolver every path goes through; null resolves under kGameFolder. Clearing only
    // takes effect for the resolver that is installed, so a leaving resolver cannot remove its
    // successor.
    static void SetResolver(const IAssetPathResolver* resolver) {
        resolver_ = resolver;
        ++resolutionVersion_;
    }
    static void ClearResolver(const IAssetPathResolver* resolver) {
        if (resolver_ == resolver) {
            resolver_ = nullptr;
            ++resolutionVersion_;
        }
    }
    // Changes whenever a path may resolve differently than before: a resolver is set or
    // cleared, or the installed one says its answers changed. Caches of resolved paths compare
    // it.
    static std::uint64_t ResolutionVersion() { return resolutionVersion_; }
    // Called by a resolver whose answers have changed (a variant's asset list was loaded).
    static void ResolutionChanged() { ++resolutionVersion_; }

private:
    AssetPathUtility() = delete;

    static std::string Resolve(const std::string& relativePathFromGameFolder);

    static inline const IAssetPathResolver* resolver_ = nullptr;
    static inline std::uint64_t resolutionVersion_ = 1;
};

}  // namespace game
