#pragma once

namespace engine {
class Camera;
class RenderPassContext;
}  // namespace engine

namespace game {

// The step of the UI camera's drawing that puts the main camera's reduced-size picture on
// the screen: right after the clear, before anything of the UI, so the UI stays sharp at full
// resolution on top of it.
class UICameraRenderFeature {
public:
    class CustomRenderPass {
    public:
        static constexpr const char* PassName = "MainGameCameraBlit";

        // Stretches the current main camera's texture over the camera being drawn, into
        // whatever that camera draws into. Nothing without a main camera or while the main
        // camera draws straight to the screen. True when it blitted.
        static bool Execute(engine::RenderPassContext& context);

    private:
        CustomRenderPass() = delete;
    };

    // Schedules the pass before opaque drawing on the camera (replacing an earlier one).
    static void Install(engine::Camera& camera);
    // False when the camera had no such pass.
    static bool Uninstall(engine::Camera& camera);

private:
    UICameraRenderFeature() = delete;
};

}  // namespace game
