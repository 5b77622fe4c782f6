#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/assets/Asset.h"

namespace engine {

// A PNG image decoded to 8-bit RGBA, rows from the top, ready for a texture upload.
class SpriteAsset final : public Asset {
public:
    static const AssetType& StaticType();

    int Width() const { return width_; }
    int Height() const { return height_; }
    // Width * Height * 4 bytes.
    const std::vector<std::uint8_t>& Pixels() const { return pixels_; }

private:
    SpriteAsset(int width, int height, std::vector<std::uint8_t> pixels)
        : width_(width), height_(height), pixels_(std::move(pixels)) {}
    static std::unique_ptr<Asset> Load(const AssetSource& source);

    int width_;
    int height_;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace engine
