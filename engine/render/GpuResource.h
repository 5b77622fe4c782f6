#pragma once

namespace engine {

// What a render backend keeps on the GPU for a mesh or a render texture. The resource owns
// it (so GPU memory goes with the mesh), the backend makes it and knows its real type. A
// backend that goes away first frees the GPU side and leaves an empty husk behind, which
// the next backend replaces.
class GpuResource {
public:
    virtual ~GpuResource() = default;
    GpuResource(const GpuResource&) = delete;
    GpuResource& operator=(const GpuResource&) = delete;

protected:
    GpuResource() = default;
};

}  // namespace engine
