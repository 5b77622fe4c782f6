/*
 * Turns the loaded path list into a hash set, so a lookup need not scan the list.
 */
#include "game/variant/VariantAssetData.h"

namespace game {

void VariantAssetData::Init() {
    // A repeated call finds the list already emptied and must not replace the filled set.
    if (variantAssetPaths_.empty()) {
        return;
    }
    variantAssetPathSet_ =
        std::unordered_set<std::string>(variantAssetPaths_.begin(), variantAssetPaths_.end());
    // Only the set is asked from now on.
    variantAssetPaths_.clear();
    variantAssetPaths_.shrink_to_fit();
}

bool VariantAssetData::ContainAsset(const std::string& relativePath) const {
    return !relativePath.empty() && variantAssetPathSet_.contains(relativePath);
}

}  // namespace game
