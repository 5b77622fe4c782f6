/*
 * Opens the SDL window with its OpenGL context and turns SDL's events into the engine's own. Each
 * poll drains the queue through Translate, which scales pointer positions by the cached drawable
 * size and uses the focus flag to drop repeated focus changes. Opening, resizing and toggling
 * fullscreen refresh that size and pass it on to Screen. The destructor copes with a half-built
 * window, so Open can throw at any step once the Window object exists.
 */
#include "engine/platform/Window.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <stdexcept>

#include "engine/core/Screen.h"

namespace engine {
namespace {

// A variable that is set but empty counts as absent, so an empty DISPLAY does not prevent the
// offscreen driver.
bool HasEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0';
}

std::runtime_error SdlFailure(const std::string& what) {
    // SDL's error text is copied here, before unwinding runs the destructor, whose own SDL calls
    // could replace it.
    return std::runtime_error(what + ": " + SDL_GetError());
}

}  // namespace

void Window::PrepareVideoDriver() {
    if (HasEnvironment("SDL_VIDEODRIVER") || HasEnvironment("DISPLAY") ||
        HasEnvironment("WAYLAND_DISPLAY")) {
        return;
    }
    // SDL reads this hint when the video subsystem starts, so setting it after Open would change
    // nothing.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
}

std::unique_ptr<Window> Window::Open(const WindowOptions& options) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        throw SdlFailure("cannot start SDL video");
    }
    // Created only after the subsystem has started, because the destructor stops it again. A
    // failed start above therefore has no matching stop.
    std::unique_ptr<Window> window(new Window());
    // SDL uses these attributes when it creates the window and the context, so they have to be set
    // before either exists.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, options.depthBits);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN;
    if (options.resizable) {
        flags |= SDL_WINDOW_RESIZABLE;
    }
    if (options.highDpi) {
        flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    }
    window->window_ =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         options.width, options.height, flags);
    if (window->window_ == nullptr) {
        // The destructor balances the subsystem start.
        throw SdlFailure("cannot open a " + std::to_string(options.width) + "x" +
                         std::to_string(options.height) + " window");
    }
    // Creating the context also makes it current, which setting the swap interval below depends
    // on.
    window->context_ = SDL_GL_CreateContext(window->window_);
    if (window->context_ == nullptr) {
        throw SdlFailure("cannot create an OpenGL 3.3 core context");
    }
    // Vsync is a wish: drivers that cannot do it keep running unthrottled.
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    // Gives Screen its first size, before any event has been polled.
    window->RefreshDrawableSize();
    return window;
}

Window::~Window() {
    // The context goes before its window, and the subsystem last. Either pointer may be null when
    // Open failed partway.
    if (context_ != nullptr) {
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    }
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::string Window::VideoDriver() const {
    const char* name = SDL_GetCurrentVideoDriver();
    return name != nullptr ? name : "";
}

bool Window::ToggleFullscreen() {
    const Uint32 mode = fullscreen_ ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (SDL_SetWindowFullscreen(window_, mode) != 0) {
        return false;
    }
    // Flipped only once SDL has accepted the switch, so after a refusal the next call tries for
    // the same mode again.
    fullscreen_ = !fullscreen_;
    RefreshDrawableSize();
    return true;
}

void Window::RefreshDrawableSize() {
    SDL_GL_GetDrawableSize(window_, &drawableWidth_, &drawableHeight_);
    Screen::SetSize(drawableWidth_, drawableHeight_);
}

void Window::PollEvents(std::vector<WindowEvent>& out) {
    out.clear();
    // Lives for one drain of the queue, so quit requests are merged within a poll but not across
    // polls.
    bool quitSeen = false;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        Translate(&event, quitSeen, out);
    }
}

std::vector<WindowEvent> Window::PollEvents() {
    std::vector<WindowEvent> events;
    PollEvents(events);
    return events;
}

void Window::Translate(const void* sdlEvent, bool& quitSeen, std::vector<WindowEvent>& out) {
    const SDL_Event& e = *static_cast<const SDL_Event*>(sdlEvent);
    // The returned reference is valid only until the next push, which may move the vector's
    // storage. Callers fill in one event before adding another.
    auto push = [&out](WindowEventType type) -> WindowEvent& {
        out.push_back(WindowEvent{});
        out.back().type = type;
        return out.back();
    };
    auto quit = [&] {
        // Closing the window and SDL's quit request usually come together; report one.
        if (quitSeen) {
            return;
        }
        quitSeen = true;
        // Clearing the flag here means that a focus-lost event arriving from SDL after the close
        // is not reported a second time.
        if (hasFocus_) {
            hasFocus_ = false;
            push(WindowEventType::FocusLost);
        }
        push(WindowEventType::Quit);
    };
    // Mouse positions come in window units from the top; the game works in drawable pixels
    // from the bottom, like Screen.
    auto pointer = [&](WindowEventType type, int x, int y, int button) {
        int windowWidth = 0;
        int windowHeight = 0;
        SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
        // Falls back to a scale of 1 when the window has no width, which avoids dividing by zero.
        const float sx = windowWidth > 0 ? static_cast<float>(drawableWidth_) / windowWidth : 1.0f;
        const float sy =
            windowHeight > 0 ? static_cast<float>(drawableHeight_) / windowHeight : 1.0f;
        WindowEvent& w = push(type);
        // The half unit aims at the middle of the window unit. With a 540x960 window and a
        // 1080x1920 surface the scale is 2, so the top-left position 0,0 becomes x 1 and y 1919,
        // and y 959 at the bottom becomes 1.
        w.x = (static_cast<float>(x) + 0.5f) * sx;
        w.y = (static_cast<float>(windowHeight - y) - 0.5f) * sy;
        w.button = button;
    };

    switch (e.type) {
        case SDL_QUIT:
            quit();
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    quit();
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    // Focus events that repeat the known state are dropped, so listeners see gains
                    // and losses strictly in turn.
                    if (!hasFocus_) {
                        hasFocus_ = true;
                        push(WindowEventType::FocusGained);
                    }
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    if (hasFocus_) {
                        hasFocus_ = false;
                        push(WindowEventType::FocusLost);
                    }
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED: {
                    // The event's own size is in window units, so the drawable size is read afresh
                    // and compared in pixels. Resized is pushed only when the pixels really
                    // changed.
                    const int oldWidth = drawableWidth_;
                    const int oldHeight = drawableHeight_;
                    RefreshDrawableSize();
                    if (oldWidth != drawableWidth_ || oldHeight != drawableHeight_) {
                        WindowEvent& w = push(WindowEventType::Resized);
                        w.width = drawableWidth_;
                        w.height = drawableHeight_;
                    }
                    break;
                }
                default:
                    break;
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            WindowEvent& w =
                push(e.type == SDL_KEYDOWN ? WindowEventType::KeyDown : WindowEventType::KeyUp);
            w.key = static_cast<int>(e.key.keysym.sym);
            w.repeat = e.key.repeat != 0;
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID) {
                break;  // the finger itself arrives as a touch event
            }
            pointer(e.type == SDL_MOUSEBUTTONDOWN ? WindowEventType::PointerDown
                                                  : WindowEventType::PointerUp,
                    e.button.x, e.button.y, e.button.button);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) {
                break;
            }
            pointer(WindowEventType::PointerMove, e.motion.x, e.motion.y, 0);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            // Touch positions are shares of the window, from the top.
            const WindowEventType type = e.type == SDL_FINGERDOWN ? WindowEventType::PointerDown
                                         : e.type == SDL_FINGERUP ? WindowEventType::PointerUp
                                                                  : WindowEventType::PointerMove;
            WindowEvent& w = push(type);
            // Touch shares need no window size, only the drawable one: a y share of 0.25 on a
            // surface 1920 high gives 1440 from the bottom.
            w.x = e.tfinger.x * static_cast<float>(drawableWidth_);
            w.y = (1.0f - e.tfinger.y) * static_cast<float>(drawableHeight_);
            // A finger going down or up reports button 1, the same as the left mouse button, while
            // moves carry 0 as they do for the mouse.
            w.button = type == WindowEventType::PointerMove ? 0 : 1;
            // SDL's finger id is 64 bits wide. Keeping the low 16 bits makes it fit an int and
            // puts the result between 10 and 65545, clear of the ids reserved below; finger 3
            // becomes 13.
            w.pointerId = kFirstFingerPointerId + static_cast<int>(e.tfinger.fingerId & 0xFFFF);
            break;
        }
        default:
            break;
    }
}

void Window::SwapBuffers() {
    // With vsync on, this may wait for the display's refresh and so pace the calling loop.
    SDL_GL_SwapWindow(window_);
}

}  // namespace engine
