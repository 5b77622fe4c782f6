/*
 * Open asks the installed handler first and turns to SDL only when none is set; a handler's false
 * is returned as it is, without trying SDL.
 */
#include "engine/platform/UrlOpener.h"

#include <SDL2/SDL.h>

#include <utility>

namespace engine {
namespace {

UrlOpener::Handler& InstalledHandler() {
    static UrlOpener::Handler handler;
    return handler;
}

}  // namespace

bool UrlOpener::Open(const std::string& url) {
    if (const Handler& handler = InstalledHandler()) {
        return handler(url);
    }
    return SDL_OpenURL(url.c_str()) == 0;
}

void UrlOpener::SetHandler(Handler handler) {
    InstalledHandler() = std::move(handler);
}

}  // namespace engine
