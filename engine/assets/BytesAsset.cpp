/*
 * Keeps a copy of a file's bytes without parsing them, whatever they contain.
 */
#include "engine/assets/BytesAsset.h"

namespace engine {

const AssetType& BytesAsset::StaticType() {
    static const AssetType type("file", {}, &Load);
    return type;
}

std::unique_ptr<Asset> BytesAsset::Load(const AssetSource& source) {
    return std::unique_ptr<Asset>(new BytesAsset(source.bytes));
}

}  // namespace engine
