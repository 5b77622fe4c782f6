#pragma once

#include <unordered_set>

#include "engine/render/GlShader.h"
#include "engine/render/RenderBackend.h"

namespace engine {

class GlResource;
class GlMesh;
class GlTarget;

// The OpenGL 3.3 core (or ES 3.0) backend for the context current on this thread. One
// forward pass; a depth texture for the sun's shadow map; instanced draws for everything, so
// a batch of one costs the same call as a batch of a hundred. GPU copies of meshes and render
// textures live with those objects; when the backend goes first it frees them and leaves
// husks that the next backend replaces. Destroy it before the context.
class GlRenderBackend final : public RenderBackend {
public:
    // Throws std::runtime_error when the context is older than GL 3.3 / ES 3.0 or a shader
    // fails to build.
    GlRenderBackend();
    ~GlRenderBackend() override;
    GlRenderBackend(const GlRenderBackend&) = delete;
    GlRenderBackend& operator=(const GlRenderBackend&) = delete;

    bool DrawsNothing() const override { return false; }
    std::string Description() const override;
    // GL 4.3, GL_ARB_compute_shader, or ES 3.1; the renderer itself draws without them.
    bool SupportsComputeShaders() const override { return supportsComputeShaders_; }
    void BeginFrame(int screenWidth, int screenHeight) override;
    void EndFrame() override;
    void PrepareTexture(const RenderTexture& texture) override;
    void BindTarget(const RenderTexture* target) override;
    void SetViewport(int x, int y, int width, int height) override;
    void Clear(bool colour, const Color& colourValue, bool depth) override;
    void BeginShadowMap(int resolution) override;
    void DrawShadowCasters(const Mesh& mesh, std::span<const Matrix4x4> models,
                           const Matrix4x4& lightViewProjection) override;
    void EndShadowMap() override;
    void DrawMeshes(const Mesh& mesh, const Material& material, std::span<const Matrix4x4> models,
                    std::span<const InstanceColour> colours, bool receiveShadows,
                    const SceneLighting& lighting) override;
    void Blit(const RenderTexture& source, const Rect& sourceUv) override;
    PixelBuffer ReadPixels(const RenderTexture* source) override;

private:
    friend class GlResource;

    struct SurfaceUniforms {
        int viewProjection, lit, opaque, cameraPosition, hasLight, towardsLight, lightColour,
            ambient, fog, fogColour, fogRange, shadows, shadowViewProjection, shadowMap, shadowBias,
            shadowStrength, softShadows, shadowTexel;
    };

    GlMesh& Upload(const Mesh& mesh);
    GlTarget& Target(const RenderTexture& texture);
    void UploadInstances(std::span<const Matrix4x4> models);
    void UploadColours(const Material& material, std::span<const InstanceColour> colours,
                       std::size_t count);
    void ResizeShadowMap(int resolution);

    std::unordered_set<GlResource*> resources_;
    GlProgram surface_;
    GlProgram depth_;
    GlProgram blit_;
    SurfaceUniforms surfaceUniforms_{};
    int depthLightViewProjection_ = -1;
    int blitSourceRect_ = -1;
    int blitSource_ = -1;
    unsigned int instanceBuffer_ = 0;
    unsigned int colourBuffer_ = 0;
    // The material's colours for every instance of a draw given none, kept so a steady frame
    // does not allocate.
    std::vector<InstanceColour> colours_;
    unsigned int emptyVertexArray_ = 0;
    unsigned int shadowFramebuffer_ = 0;
    unsigned int shadowTexture_ = 0;
    int shadowResolution_ = 0;
    unsigned int boundFramebuffer_ = 0;
    int viewport_[4] = {0, 0, 0, 0};
    int screenWidth_ = 0;
    int screenHeight_ = 0;
    bool framesDrawn_ = false;
    bool supportsComputeShaders_ = false;
    // Cleared by the first half-float target the driver refuses.
    bool halfFloatTargets_ = true;
};

}  // namespace engine
