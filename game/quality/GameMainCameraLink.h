#pragma once

#include <glm/vec2.hpp>

namespace game {

// What the quality system asks of the main camera. The camera sits above the quality system,
// so the system knows only this interface; the enabled main camera installs itself.
class IGameMainCameraLink {
public:
    // Width and height in pixels the 3D scene is to be drawn at, from now on.
    virtual void ApplyRenderSize(glm::ivec2 renderSize) = 0;

protected:
    ~IGameMainCameraLink() = default;
};

// The installed main camera, if any.
class GameMainCameraLink {
public:
    static IGameMainCameraLink* Current() { return current_; }
    static void Install(IGameMainCameraLink* link) { current_ = link; }
    // Only the installed link can take itself out, so a leaving one cannot remove its successor.
    static void Uninstall(const IGameMainCameraLink* link) {
        if (current_ == link) {
            current_ = nullptr;
        }
    }

private:
    GameMainCameraLink() = delete;

    static inline IGameMainCameraLink* current_ = nullptr;
};

}  // namespace game
