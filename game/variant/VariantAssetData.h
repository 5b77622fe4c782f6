#pragma once

#include <string>
#include <tuple>
#include <unordered_set>
#include <vector>

#include "engine/assets/Record.h"

namespace game {

// The list of assets a content variant replaces, kept as "VariantAssetData.asset" in the
// variant's folder. Each entry is a path relative to the game folder with its file ending,
// the same form the path resolver builds: "UI/Form/MainForm.prefab", "Setting/RoadSetting.asset".
class VariantAssetData {
public:
    // Where the variant was authored from; not read at run time.
    const std::string& RootFolderName() const { return rootFolderName_; }
    // The list as loaded; empty once Init() has moved it into the set.
    const std::vector<std::string>& VariantAssetPaths() const { return variantAssetPaths_; }

    // Builds the lookup set from the list and drops the list. An empty list leaves the set
    // as it is, so a variant listing nothing replaces no asset.
    void Init();
    // Whether the variant replaces the asset at relativePath; an empty path never matches.
    bool ContainAsset(const std::string& relativePath) const;

    static constexpr auto Fields() {
        return std::make_tuple(
            engine::Field("rootFolderName", &VariantAssetData::rootFolderName_),
            engine::Field("variantAssetPaths", &VariantAssetData::variantAssetPaths_));
    }

private:
    std::string rootFolderName_;
    std::vector<std::string> variantAssetPaths_;
    std::unordered_set<std::string> variantAssetPathSet_;
};

}  // namespace game
