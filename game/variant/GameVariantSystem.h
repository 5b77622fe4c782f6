#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/async/Task.h"
#include "game/kernel/SystemBase.h"
#include "game/utility/AssetPathUtility.h"
#include "game/variant/GameVariantSetting.h"
#include "game/variant/VariantAssetData.h"

namespace game {

// The player's content variant for this run, and the resolver every asset path of the game
// goes through: a path the variant replaces points into its folder, any other into the
// default game folder. Created once at start-up (GameVariantLoadAsync) and kept for the run.
// While registered it is the resolver of AssetPathUtility.
class GameVariantSystem : public SpecificSystemBase<GameVariantSystem>, public IAssetPathResolver {
public:
    // The layout of the game folder is AssetPathUtility's; these name the same values.
    static constexpr std::string_view kGameFolder = AssetPathUtility::kGameFolder;
    static constexpr std::string_view kVariantsFolder = "Assets/Game/Variants/";
    static constexpr std::string_view kVariantAssetDataFileName = "VariantAssetData.asset";

    static constexpr std::string_view kScenePrefix = AssetPathUtility::kScenePrefix;
    static constexpr std::string_view kEntityPrefix = AssetPathUtility::kEntityPrefix;
    static constexpr std::string_view kUIFormPrefix = AssetPathUtility::kUIFormPrefix;
    static constexpr std::string_view kUISpritePrefix = AssetPathUtility::kUISpritePrefix;

    static constexpr std::string_view kSceneExtension = AssetPathUtility::kSceneExtension;
    static constexpr std::string_view kTemplateExtension = AssetPathUtility::kTemplateExtension;
    static constexpr std::string_view kSpriteExtension = AssetPathUtility::kSpriteExtension;

    // No config: the default content.
    explicit GameVariantSystem(std::optional<VariantConfig> currentVariantConfig = std::nullopt);
    ~GameVariantSystem() override;

    // Registered systems resolve every asset path of the game; a removed one no longer does.
    void OnEnable() override;
    void OnDisable() override;

    // The chosen variant's logic; Default without the system or without a chosen variant.
    static GameVariantLogic CurrentLogic();

    // Null for the default content.
    const VariantConfig* CurrentVariantConfig() const;
    // Null until LoadVariantAssetDataAsync has loaded it, and for the default content.
    const VariantAssetData* CurrentVariantAssetData() const;

    // Loads and prepares the chosen variant's asset list from
    // kVariantsFolder + folder + "/VariantAssetData.asset"; finishes at once for the default
    // content. Throws GameLogicException "无法载入" + that path when it cannot be loaded.
    engine::Task<void> LoadVariantAssetDataAsync();
    // The asset path of the variant folder's VariantAssetData for a folder name.
    static std::string VariantAssetDataPath(const std::string& folder);

    // kVariantsFolder + folder + "/" + the path when the chosen variant lists it, else
    // kGameFolder + the path.
    std::string FindVariantPath(const std::string& relativePathFromGameFolder) const override;
    std::string GetVariantSceneAssetPath(const std::string& relativePath) const;
    std::string GetVariantEntityAssetPath(const std::string& relativePath) const;
    std::string GetVariantUIFormAssetPath(const std::string& relativePath) const;
    std::string GetVariantUISpriteAssetPath(const std::string& relativePath) const;
    std::string GetVariantCommonAssetPath(const std::string& relativePath) const;

    // The path relative to the game folder that each category builds (the form variant lists
    // use): "Scene/" + path + ".scene", "Entity/" + path + ".prefab", "UI/Form/" + path +
    // ".prefab", "UI/Sprites/" + path + ".sprite".
    static std::string SceneRelativePath(const std::string& relativePath);
    static std::string EntityRelativePath(const std::string& relativePath);
    static std::string UIFormRelativePath(const std::string& relativePath);
    static std::string UISpriteRelativePath(const std::string& relativePath);

private:
    std::optional<VariantConfig> currentVariantConfig_;
    std::optional<VariantAssetData> currentVariantAssetData_;
};

}  // namespace game
