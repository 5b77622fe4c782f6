#pragma once

#include <memory>
#include <string>
#include <vector>

struct SDL_Window;

namespace engine {

enum class WindowEventType {
    Quit,  // the player closed the window or the system asked the game to end
    FocusGained,
    FocusLost,
    Resized,  // width/height hold the new drawable size in pixels
    KeyDown,  // key holds the SDL key code; repeat is set for auto-repeated presses
    KeyUp,
    PointerDown,  // x/y in drawable pixels, origin bottom-left; button 1 left, 2 middle, 3 right
    PointerUp,
    PointerMove,
};

// Pointer ids below this are the mouse (0) and the keyboard's virtual finger.
constexpr int kFirstFingerPointerId = 10;

struct WindowEvent {
    WindowEventType type = WindowEventType::Quit;
    float x = 0.0f;
    float y = 0.0f;
    int button = 0;
    // 0 for the mouse; a finger gets kFirstFingerPointerId plus its touch index.
    int pointerId = 0;
    int key = 0;
    bool repeat = false;
    int width = 0;
    int height = 0;
};

struct WindowOptions {
    std::string title = "Lanechase";
    // Size in window units; on high-DPI displays the drawable surface has more pixels.
    int width = 540;
    int height = 960;
    bool resizable = true;
    bool highDpi = true;
    bool vsync = true;
    // Depth bits of the screen's depth buffer.
    int depthBits = 24;
};

// The SDL window with its OpenGL 3.3 core context. Only one exists at a time; the renderer
// that draws into it must be destroyed first, since its GL objects belong to this context.
// The window keeps Screen's size in step with the drawable surface. SDL's offscreen driver
// keeps the surface it was opened with even when the window is resized, so headless hosts
// open the window at the size they want.
class Window {
public:
    // Picks SDL's offscreen video driver when there is no display to talk to (no DISPLAY and
    // no WAYLAND_DISPLAY) and the environment names no driver. Call before Open.
    static void PrepareVideoDriver();
    // Throws std::runtime_error with SDL's reason when the window or the context cannot be made.
    static std::unique_ptr<Window> Open(const WindowOptions& options = {});

    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Size of the drawable surface in pixels (what the renderer draws into).
    int DrawableWidth() const { return drawableWidth_; }
    int DrawableHeight() const { return drawableHeight_; }
    // Name of the SDL video driver in use ("x11", "wayland", "offscreen", ...).
    std::string VideoDriver() const;

    bool IsFullscreen() const { return fullscreen_; }
    // Switches between the window and desktop-sized fullscreen; false when the platform
    // refused (the offscreen driver accepts and changes nothing visible).
    bool ToggleFullscreen();
    bool HasFocus() const { return hasFocus_; }

    // Drains SDL's queue into out (cleared first). Closing the window reports FocusLost
    // (when the window had focus) before Quit, so the game saves as it would on a phone
    // going to the background.
    void PollEvents(std::vector<WindowEvent>& out);
    std::vector<WindowEvent> PollEvents();

    void SwapBuffers();
    SDL_Window* Handle() const { return window_; }

private:
    Window() = default;
    void RefreshDrawableSize();
    void Translate(const void* sdlEvent, bool& quitSeen, std::vector<WindowEvent>& out);

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    int drawableWidth_ = 0;
    int drawableHeight_ = 0;
    bool fullscreen_ = false;
    bool hasFocus_ = true;
};

}  // namespace engine
