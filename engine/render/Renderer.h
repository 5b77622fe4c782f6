#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/MathTypes.h"
#include "engine/math/Rect.h"
#include "engine/render/Material.h"
#include "engine/render/PixelBuffer.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderPass.h"
#include "engine/render/RenderStats.h"

namespace engine {

class Camera;
class Mesh;
class Renderer;
class RenderTexture;

// What a pass (or an overlay draw) gets while its camera is being drawn: the camera, where
// it draws, and drawing operations that go to the camera's target and viewport.
class RenderPassContext {
public:
    Camera& GetCamera() const { return *camera_; }
    Renderer& GetRenderer() const { return *renderer_; }
    const std::string& PassName() const { return *passName_; }
    // What the camera draws into: its target texture, the renderer's frame buffer (screen
    // cameras while the render scale is not 1 or HDR is on), or nullptr for the screen.
    const RenderTexture* Target() const { return target_; }
    // The camera's viewport in pixels of what is actually bound.
    const Rect& ViewportPixels() const { return viewport_; }
    const Matrix4x4& ViewProjection() const { return lighting_->viewProjection; }

    // Stretches the whole source texture over the camera's viewport.
    void Blit(const RenderTexture& source);
    // Draws a mesh with the camera's view and the scene's light.
    void DrawMesh(const Mesh& mesh, const Material& material, const Matrix4x4& localToWorld);
    // Same with another view-projection (screen-space overlays); no shadows.
    void DrawMesh(const Mesh& mesh, const Material& material, const Matrix4x4& localToWorld,
                  const Matrix4x4& viewProjection);

private:
    friend class Renderer;
    RenderPassContext() = default;

    Renderer* renderer_ = nullptr;
    Camera* camera_ = nullptr;
    const std::string* passName_ = nullptr;
    const RenderTexture* target_ = nullptr;
    Rect viewport_;
    const SceneLighting* lighting_ = nullptr;
};

// Draws the enabled cameras every frame: base cameras in order (those with a target texture
// first, then by depth), each followed by the overlay cameras of its stack. Per camera: the
// shadow map when the sun casts shadows, the clear, "before opaque" passes, opaque meshes
// (batched by mesh and material into instanced draws), "after opaque" passes, transparent
// meshes farthest first, "after transparent" passes, then the renderer's overlay draws.
//
// Screen cameras draw into a frame buffer instead of the screen while RenderSettings asks for
// a render scale other than 1 (the buffer has the scaled size) or for HDR (its colour is half
// floats, so light brighter than white survives blending); the buffer is stretched onto the
// screen once at the end of the frame, which costs one more draw call.
//
// The renderer owns its backend. The newest living renderer is Current(); render textures
// use it to make their GPU side.
class Renderer {
public:
    // Headless: draws nothing and reports zero stats; camera maths still works.
    static std::unique_ptr<Renderer> CreateNull();
    // Draws with the OpenGL context current on this thread (the Window's). Compiles the
    // shaders now; throws std::runtime_error with the compiler's log when one fails.
    static std::unique_ptr<Renderer> CreateGl();

    explicit Renderer(std::unique_ptr<RenderBackend> backend);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    static Renderer* Current();

    bool IsNull() const { return backend_->DrawsNothing(); }
    RenderBackend& Backend() { return *backend_; }
    bool SupportsComputeShaders() const { return backend_->SupportsComputeShaders(); }

    // One frame; the host calls it in the render phase and presents afterwards.
    void Render();
    // Counts of the last Render.
    const RenderStats& Stats() const { return stats_; }

    // Called for every camera after its "after transparent" passes, in the order added (the
    // UI draws its canvases here). A draw of the same name is replaced.
    void AddOverlayDraw(std::string name, RenderPassCallback callback);
    bool RemoveOverlayDraw(std::string_view name);

    // What the last frame left on the screen (or in the texture), rows from the top. Read it
    // before the window presents the frame. Empty with the null renderer.
    PixelBuffer ReadPixels(const RenderTexture* source = nullptr);
    // Writes the screen's pixels as a PNG. Throws std::runtime_error naming the path when
    // there are no pixels (the null renderer) or the file cannot be written.
    void SaveScreenshot(const std::string& path);

    // Drawn for renderers without a material: lit, white.
    Material& DefaultMaterial() { return defaultMaterial_; }

private:
    struct Visible;
    struct OverlayDraw {
        std::string name;
        RenderPassCallback callback;
    };

    // The texture screen cameras draw into instead of the screen, made or resized for this
    // frame; null when they draw straight to the screen.
    const RenderTexture* PrepareFrameBuffer();
    void RenderStack(Camera& base, const RenderTexture* frame);
    void RenderCamera(Camera& camera, bool isBase, const RenderTexture* target, int targetWidth,
                      int targetHeight);
    bool RenderShadowMap(const Camera& camera, float aspect, SceneLighting& lighting);
    void RunPasses(Camera& camera, RenderPassEvent event, RenderPassContext& context);

    std::unique_ptr<RenderBackend> backend_;
    RenderStats stats_;
    Material defaultMaterial_{"Default"};
    std::vector<OverlayDraw> overlayDraws_;
    // Where screen cameras draw when the render scale is not 1 or HDR is on; copied onto the
    // screen at the end of the frame.
    std::unique_ptr<RenderTexture> frameBuffer_;
    // Reused every frame so a steady scene does not allocate.
    std::vector<Visible> visible_;
    std::vector<Matrix4x4> models_;
    std::vector<InstanceColour> colours_;
    std::vector<std::size_t> order_;
    // Per visible entry: the scene position of the first entry of its batch.
    std::vector<std::size_t> batchRank_;
    std::vector<Camera*> cameras_;
    // Name of the pass being run, kept here so a pass may remove itself while it runs.
    std::string passName_;
};

}  // namespace engine
