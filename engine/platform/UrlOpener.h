#pragma once

#include <functional>
#include <string>

namespace engine {

// Hands a web address to the desktop's own opener (the default browser) through SDL, which
// starts the platform's opener program directly, never through a shell. Whether an address
// may be opened at all is the caller's decision; this only opens it.
class UrlOpener {
public:
    // Receives the address; returns whether it was handed on.
    using Handler = std::function<bool(const std::string& url)>;

    // True when the desktop accepted the address.
    static bool Open(const std::string& url);
    // Replaces the desktop opener (tests record addresses instead of starting a browser); an
    // empty handler goes back to the desktop.
    static void SetHandler(Handler handler);

private:
    UrlOpener() = delete;
};

}  // namespace engine
