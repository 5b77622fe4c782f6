#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct Rgba8 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    friend constexpr bool operator==(const Rgba8&, const Rgba8&) = default;
};

// Pixels read back from a frame: 8-bit RGBA, rows from the top down as in image files.
struct PixelBuffer {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    bool Empty() const { return width <= 0 || height <= 0; }
    // y counts from the top row; out-of-range coordinates are clamped to the edge.
    Rgba8 At(int x, int y) const;
    // Writes a PNG; throws std::runtime_error naming the path when the buffer is empty or the
    // file cannot be written.
    void SavePng(const std::string& path) const;
};

}  // namespace engine
