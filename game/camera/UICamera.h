#pragma once

#include "engine/scene/Behaviour.h"

namespace engine {
class Camera;
}

namespace game {

// Marks the camera that draws the UI. While enabled its camera carries the pass that blits the
// main camera's off-screen texture under the UI, and it keeps the 9:16 area of a wide screen
// (fitted again whenever the window changes size).
class UICamera : public engine::Behaviour {
public:
    // The enabled UI camera, or null.
    static UICamera* Current() { return current_; }

    // The camera of the same object; null until enabled.
    engine::Camera* Camera() const { return camera_; }

    ~UICamera() override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    // A window that changed size gets its 9:16 area again.
    void Update() override;

private:
    static inline UICamera* current_ = nullptr;

    engine::Camera* camera_ = nullptr;
    // The screen size, in pixels, the viewport was last fitted to.
    int fittedWidth_ = 0;
    int fittedHeight_ = 0;
};

}  // namespace game
