/*
 * Decodes a PNG held in memory into an RGBA buffer the asset owns, throwing AssetError when the
 * bytes are not a PNG or cannot be decoded.
 */
#include "engine/assets/SpriteAsset.h"

#include <stb_image.h>

#include <cstring>

#include "engine/assets/AssetError.h"

namespace engine {

const AssetType& SpriteAsset::StaticType() {
    static const AssetType type("sprite", {".png"}, &Load);
    return type;
}

std::unique_ptr<Asset> SpriteAsset::Load(const AssetSource& source) {
    // stb would also decode JPEG or BMP under a .png name; content stays one format.
    static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The size is tested first so that memcmp never reads past the end of a file shorter than the
    // signature.
    if (source.bytes.size() < sizeof kSignature ||
        std::memcmp(source.bytes.data(), kSignature, sizeof kSignature) != 0) {
        throw AssetError(source.path + ": not a PNG file");
    }
    int width = 0;
    int height = 0;
    int channels = 0;
    // The final 4 makes stb deliver four channels whatever the file has, while channels receives
    // the file's own count. The size below therefore multiplies by 4: a 2 by 3 image gives 24
    // bytes.
    stbi_uc* pixels = stbi_load_from_memory(
        source.bytes.data(), static_cast<int>(source.bytes.size()), &width, &height, &channels, 4);
    if (pixels == nullptr) {
        throw AssetError(source.path + ": cannot decode the PNG (" + stbi_failure_reason() + ")");
    }
    const std::size_t size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    std::vector<std::uint8_t> rgba(pixels, pixels + size);
    stbi_image_free(pixels);
    return std::unique_ptr<Asset>(new SpriteAsset(width, height, std::move(rgba)));
}

}  // namespace engine
