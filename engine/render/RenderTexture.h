#pragma once

#include <memory>
#include <string>

#include "engine/render/GpuResource.h"

namespace engine {

// What a render texture's colour holds.
enum class RenderTextureFormat {
    Default,     // 8 bits per channel, 0..1
    DefaultHDR,  // 16-bit floats per channel, so light brighter than 1 survives until shown
};

// An off-screen colour (8-bit RGBA, or half floats for HDR) and depth target of a fixed size, drawn
// into by a camera and read by passes that blit it elsewhere. The GPU side is made by the backend
// on first use (or by Create) and goes with the texture. A camera points at its target without
// owning it, so clear the camera's target before destroying the texture.
class RenderTexture {
public:
    // Sizes below 1 are raised to 1; depthBits is 0 (no depth), 16 or 24 (anything else 24).
    RenderTexture(int width, int height, int depthBits = 24, std::string name = "",
                  RenderTextureFormat format = RenderTextureFormat::Default);
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }
    int DepthBits() const { return depthBits_; }
    // A backend without half-float targets draws DefaultHDR textures in 8 bits.
    RenderTextureFormat Format() const { return format_; }
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    // Makes the GPU side now with the current renderer (a no-op without one, or headless).
    void Create();
    // Frees the GPU side; the next use makes it again.
    void Release();
    bool IsCreated() const { return gpu_ != nullptr; }

    // Backend-side objects; only render backends use these.
    GpuResource* GpuData() const { return gpu_.get(); }
    void SetGpuData(std::unique_ptr<GpuResource> data) const { gpu_ = std::move(data); }

private:
    int width_;
    int height_;
    int depthBits_;
    std::string name_;
    RenderTextureFormat format_;
    mutable std::unique_ptr<GpuResource> gpu_;
};

}  // namespace engine
