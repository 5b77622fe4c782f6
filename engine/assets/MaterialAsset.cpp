/*
 * Parses a .mat file's JSON text, reads it into a MaterialData that starts from its defaults, and
 * wraps the result in a MaterialAsset.
 */
#include "engine/assets/MaterialAsset.h"

namespace engine {

const AssetType& MaterialAsset::StaticType() {
    static const AssetType type("material", {".mat"}, &Load);
    return type;
}

std::unique_ptr<Asset> MaterialAsset::Load(const AssetSource& source) {
    ReadContext ctx(source.path, source.mode, source.problems);
    MaterialData data;
    ReadRecord(ParseJson(source.Text(), source.path), data, ctx);
    return std::unique_ptr<Asset>(new MaterialAsset(std::move(data)));
}

}  // namespace engine
