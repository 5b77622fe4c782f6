#pragma once

#include <memory>

#include <glm/vec2.hpp>

#include "engine/render/RenderTexture.h"
#include "engine/scene/Behaviour.h"
#include "game/quality/GameMainCameraLink.h"
#include "game/quality/QualitySystem.h"

namespace engine {
class Camera;
}

namespace game {

// Marks the camera that draws the 3D scene and switches it between drawing straight to the
// screen (the UI camera stacked on it as an overlay) and drawing into a smaller off-screen
// texture that the UI camera stretches onto the screen before the UI. Only one may be
// enabled at a time, and the UI camera must be registered first: both switches change it.
// While enabled it is the quality system's main camera, so a new quality level resizes it.
class GameMainCamera : public engine::Behaviour, public IGameMainCameraLink {
public:
    // Widths within one pixel of this draw straight to the screen.
    static constexpr int kMaxResolution = QualitySystem::MaxResolution;

    // The enabled main camera, or null.
    static GameMainCamera* Current() { return current_; }

    // The camera of the same object; null until enabled. Its render type and camera stack
    // are this camera's pipeline data.
    engine::Camera* Camera() const { return camera_; }
    // The off-screen target while rendering at a reduced size, else null.
    engine::RenderTexture* TargetRenderTexture() const { return targetRenderTexture_.get(); }

    // Width and height in pixels. A full-width size restores direct rendering; any other size
    // replaces the off-screen texture with a new one of that size.
    void ApplyRenderSize(glm::ivec2 renderSize) override;
    // Back to direct rendering with the UI camera stacked on top.
    void RestoreRenderSize();

    ~GameMainCamera() override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // The camera while it is still alive on this object (it may go first when the object is
    // destroyed).
    engine::Camera* LiveCamera() const;
    void DestroyTexture();

    static inline GameMainCamera* current_ = nullptr;

    engine::Camera* camera_ = nullptr;
    std::unique_ptr<engine::RenderTexture> targetRenderTexture_;
};

}  // namespace game
