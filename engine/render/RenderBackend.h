#pragma once

#include <span>
#include <string>

#include "engine/math/Color.h"
#include "engine/math/MathTypes.h"
#include "engine/math/Rect.h"
#include "engine/render/PixelBuffer.h"
#include "engine/render/RenderStats.h"

namespace engine {

class Material;
class Mesh;
class RenderTexture;

// Everything about the scene's light and the camera that the surface shading of one camera
// needs; the renderer fills it once per camera.
struct SceneLighting {
    Matrix4x4 viewProjection{1.0f};
    Vector3 cameraPosition{0.0f};
    bool hasLight = false;
    Vector3 lightDirection{0.0f, -1.0f, 0.0f};  // the way the light travels
    Color lightColor = Color::Black();          // colour times intensity
    Color ambient = Color::Black();
    bool fog = false;
    Color fogColor = Color::Black();
    float fogStart = 0.0f;
    float fogEnd = 1.0f;
    bool shadows = false;
    Matrix4x4 shadowViewProjection{1.0f};
    float shadowBias = 0.0f;
    float shadowStrength = 0.0f;
    bool softShadows = false;
    int shadowResolution = 0;
};

// The colours of one instance of an instanced draw, taken from its renderer's material.
struct InstanceColour {
    Color colour;
    Color emission;
};

// The drawing operations the renderer is built on. The GL backend carries them out; the null
// backend ignores them, which is what makes headless runs free of any GPU. Every operation
// sets the GPU state it needs, so passes may call them in any order.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;

    // True for the null backend: the renderer then skips drawing altogether.
    virtual bool DrawsNothing() const = 0;
    // For logs: "null", or the GL version and device.
    virtual std::string Description() const = 0;
    // Whether the device could run compute shaders (the analytics report it); false without
    // a GPU.
    virtual bool SupportsComputeShaders() const { return false; }

    // Starts a frame on a screen of the given size, cleared to black (the bars around a
    // pillar-boxed picture).
    virtual void BeginFrame(int screenWidth, int screenHeight) = 0;
    virtual void EndFrame() = 0;

    // Makes (or remakes, after a size change) the GPU side of a render texture.
    virtual void PrepareTexture(const RenderTexture& texture) = 0;
    // nullptr is the screen.
    virtual void BindTarget(const RenderTexture* target) = 0;
    // In pixels of the bound target, origin bottom-left; clears are limited to it.
    virtual void SetViewport(int x, int y, int width, int height) = 0;
    virtual void Clear(bool colour, const Color& colourValue, bool depth) = 0;

    // The shadow map: depth only, drawn between Begin and End (which leaves the previous
    // target unbound; bind one again before drawing).
    virtual void BeginShadowMap(int resolution) = 0;
    virtual void DrawShadowCasters(const Mesh& mesh, std::span<const Matrix4x4> models,
                                   const Matrix4x4& lightViewProjection) = 0;
    virtual void EndShadowMap() = 0;

    // One (instanced) draw of the mesh at every model matrix. The material gives how the
    // surface is shaded (lit, fogged, blended); colours gives each instance its colour and
    // emission (one per model), or is empty for the material's own on every instance, so
    // surfaces that differ only in colour share a draw.
    virtual void DrawMeshes(const Mesh& mesh, const Material& material,
                            std::span<const Matrix4x4> models,
                            std::span<const InstanceColour> colours, bool receiveShadows,
                            const SceneLighting& lighting) = 0;
    // Stretches the part sourceUv (0..1) of the texture over the viewport; no depth, no blend.
    virtual void Blit(const RenderTexture& source, const Rect& sourceUv) = 0;
    // The bound contents of the texture, or of the screen for nullptr; empty when nothing
    // was ever drawn (the null backend always).
    virtual PixelBuffer ReadPixels(const RenderTexture* source) = 0;

    RenderStats& Stats() { return stats_; }
    const RenderStats& Stats() const { return stats_; }

protected:
    RenderStats stats_;
};

}  // namespace engine
