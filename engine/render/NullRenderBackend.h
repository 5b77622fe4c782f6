#pragma once

#include "engine/render/RenderBackend.h"

namespace engine {

// The headless backend: accepts every operation and draws nothing, so stats stay zero and
// no GPU or window is needed.
class NullRenderBackend final : public RenderBackend {
public:
    bool DrawsNothing() const override { return true; }
    std::string Description() const override { return "null"; }
    void BeginFrame(int, int) override {}
    void EndFrame() override {}
    void PrepareTexture(const RenderTexture&) override {}
    void BindTarget(const RenderTexture*) override {}
    void SetViewport(int, int, int, int) override {}
    void Clear(bool, const Color&, bool) override {}
    void BeginShadowMap(int) override {}
    void DrawShadowCasters(const Mesh&, std::span<const Matrix4x4>, const Matrix4x4&) override {}
    void EndShadowMap() override {}
    void DrawMeshes(const Mesh&, const Material&, std::span<const Matrix4x4>,
                    std::span<const InstanceColour>, bool, const SceneLighting&) override {}
    void Blit(const RenderTexture&, const Rect&) override {}
    PixelBuffer ReadPixels(const RenderTexture*) override { return {}; }
};

}  // namespace engine
