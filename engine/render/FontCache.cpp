/*
 * Opens one font file at the pixel sizes asked for and uses it to measure text and draw it into
 * RGBA bitmaps. Measuring and drawing both go through Font(), which opens a size on first use and
 * keeps it until the path changes or the cache is destroyed. The pointers it returns belong to the
 * cache.
 */
#include "engine/render/FontCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

namespace engine {

FontCache::FontCache() {
    // SDL2_ttf counts its users, so every cache may init and quit on its own.
    if (TTF_Init() != 0) {
        // Throwing from the constructor means the destructor does not run, so a failed init is not
        // paired with a TTF_Quit.
        throw std::runtime_error(std::string("the font library failed to start: ") +
                                 TTF_GetError());
    }
}

FontCache::~FontCache() {
    // Fonts have to be closed while the library is still running.
    CloseAll();
    TTF_Quit();
}

void FontCache::SetFontPath(std::string path) {
    // Setting the same path again keeps the open fonts.
    if (path == fontPath_) {
        return;
    }
    CloseAll();
    fontPath_ = std::move(path);
}

void FontCache::CloseAll() {
    for (auto& [size, font] : fonts_) {
        TTF_CloseFont(font);
    }
    fonts_.clear();
}

TTF_Font* FontCache::Font(int pixelSize) {
    // Clamped before the lookup, so 0 and -5 share the entry for size 1.
    pixelSize = std::max(1, pixelSize);
    if (const auto it = fonts_.find(pixelSize); it != fonts_.end()) {
        return it->second;
    }
    TTF_Font* font = TTF_OpenFont(fontPath_.c_str(), pixelSize);
    if (font == nullptr) {
        // Nothing is stored on failure, so a later call tries the file again.
        throw std::runtime_error("cannot open the UI font '" + fontPath_ + "': " + TTF_GetError());
    }
    fonts_.emplace(pixelSize, font);
    return font;
}

int FontCache::LineHeight(int pixelSize) {
    return TTF_FontLineSkip(Font(pixelSize));
}

int FontCache::MeasureWidth(std::string_view text, int pixelSize) {
    // Fetched before the empty check, so a bad font path throws even for empty text.
    TTF_Font* font = Font(pixelSize);
    if (text.empty()) {
        return 0;
    }
    // A string_view need not end in a null character, which SDL_ttf's C strings require.
    const std::string copy(text);
    int width = 0;
    int height = 0;
    if (TTF_SizeUTF8(font, copy.c_str(), &width, &height) != 0) {
        return 0;
    }
    return width;
}

TextBitmap FontCache::Render(std::string_view text, int pixelSize) {
    TTF_Font* font = Font(pixelSize);
    TextBitmap bitmap;
    if (text.empty()) {
        return bitmap;
    }
    const std::string copy(text);
    SDL_Surface* drawn = TTF_RenderUTF8_Blended(font, copy.c_str(), SDL_Color{255, 255, 255, 255});
    if (drawn == nullptr) {
        throw std::runtime_error("cannot draw text '" + copy + "' with the UI font '" + fontPath_ +
                                 "': " + TTF_GetError());
    }
    // Byte order RGBA whatever the machine's endianness, as the GPU upload expects.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(drawn);
    if (rgba == nullptr) {
        throw std::runtime_error(std::string("cannot convert drawn text: ") + SDL_GetError());
    }
    bitmap.width = rgba->w;
    bitmap.height = rgba->h;
    // Rows are packed without gaps at four bytes a pixel, so 5 pixels take 20 bytes. The surface's
    // own pitch may be longer, hence the copy row by row.
    const std::size_t rowBytes = static_cast<std::size_t>(bitmap.width) * 4;
    bitmap.rgba.resize(rowBytes * static_cast<std::size_t>(bitmap.height));
    SDL_LockSurface(rgba);
    for (int row = 0; row < bitmap.height; ++row) {
        std::memcpy(bitmap.rgba.data() + static_cast<std::size_t>(row) * rowBytes,
                    static_cast<const std::uint8_t*>(rgba->pixels) +
                        static_cast<std::size_t>(row) * static_cast<std::size_t>(rgba->pitch),
                    rowBytes);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return bitmap;
}

}  // namespace engine
