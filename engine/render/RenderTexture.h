#pragma once

#include <memory>
#include <string>

#include "engine/render/GpuResource.h"

namespace engine {

// An off-screen colour (8-bit RGBA) and depth target of a fixed size, drawn into by a camera
// and read by passes that blit it elsewhere. The GPU side is made by the backend on first use
// (or by Create) and goes with the texture. A camera points at its target without owning it,
// so clear the camera's target before destroying the texture.
class RenderTexture {
public:
    // Sizes below 1 are raised to 1; depthBits is 0 (no depth), 16 or 24 (anything else 24).
    RenderTexture(int width, int height, int depthBits = 24, std::string name = "");
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }
    int DepthBits() const { return depthBits_; }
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
    mutable std::unique_ptr<GpuResource> gpu_;
};

}  // namespace engine
