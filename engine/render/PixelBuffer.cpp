/*
 * Looks up single pixels in an in-memory RGBA image and writes the whole image out as a PNG.
 */
#include "engine/render/PixelBuffer.h"

#include <stb_image_write.h>

#include <algorithm>
#include <stdexcept>

namespace engine {

Rgba8 PixelBuffer::At(int x, int y) const {
    if (Empty()) {
        return Rgba8{};
    }
    // The empty check above guarantees that the upper limit is not below zero, as std::clamp
    // requires.
    x = std::clamp(x, 0, width - 1);
    y = std::clamp(y, 0, height - 1);
    // Widened before multiplying, so large images do not overflow int. At width 10, pixel (3, 2)
    // starts at byte (2 * 10 + 3) * 4 = 92.
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
    return Rgba8{rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

void PixelBuffer::SavePng(const std::string& path) const {
    if (Empty()) {
        throw std::runtime_error("no pixels to write to '" + path + "'");
    }
    if (stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) == 0) {
        throw std::runtime_error("cannot write the PNG file '" + path + "'");
    }
}

}  // namespace engine
