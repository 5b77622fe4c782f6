#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace engine {

// A line of text drawn white, its glyph coverage in the alpha channel, so one texture serves
// every colour the text is tinted with. 8-bit RGBA, rows from the top.
struct TextBitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    bool Empty() const { return width <= 0 || height <= 0; }
};

// The UI font opened once per pixel size. Only one face exists for the whole game, so sizes
// are the only key. Works without a window: SDL2_ttf needs no video.
class FontCache {
public:
    static constexpr const char* kDefaultFontPath =
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    FontCache();
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    const std::string& FontPath() const { return fontPath_; }
    // Closes the fonts opened from the old path; the next use opens the new one.
    void SetFontPath(std::string path);

    // Sizes below 1 pixel are drawn at 1. Each throws std::runtime_error naming the font path
    // when the file is missing or is not a font.
    int LineHeight(int pixelSize);
    int MeasureWidth(std::string_view text, int pixelSize);
    // One line (no wrapping, newlines are not interpreted) at the font's full height; empty
    // for empty text.
    TextBitmap Render(std::string_view text, int pixelSize);

    // Sizes opened so far (a cache that grows with every size drawn).
    int OpenFontCount() const { return static_cast<int>(fonts_.size()); }

private:
    TTF_Font* Font(int pixelSize);
    void CloseAll();

    std::string fontPath_ = kDefaultFontPath;
    std::map<int, TTF_Font*> fonts_;
};

}  // namespace engine
