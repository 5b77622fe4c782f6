#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/MathTypes.h"
#include "engine/render/GpuResource.h"

namespace engine {

// Triangle geometry: positions, normals and 32-bit indices, three per triangle. The GPU copy
// is made on first draw and remade after any change, so a mesh can be edited at any time.
// Front faces wind counter-clockwise as seen from outside; in the left-handed world that makes
// cross(b - a, c - a) of a front triangle point into the mesh.
class Mesh {
public:
    Mesh() = default;
    explicit Mesh(std::string name) : name_(std::move(name)) {}
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    const std::vector<Vector3>& Vertices() const { return vertices_; }
    const std::vector<Vector3>& Normals() const { return normals_; }
    const std::vector<std::uint32_t>& Triangles() const { return triangles_; }
    // Replaces the geometry. Throws std::invalid_argument when the normals do not match the
    // vertices one to one, the index count is not a multiple of three or an index is out of
    // range, naming the mesh.
    void SetGeometry(std::vector<Vector3> vertices, std::vector<Vector3> normals,
                     std::vector<std::uint32_t> triangles);
    void Clear();

    int VertexCount() const { return static_cast<int>(vertices_.size()); }
    int TriangleCount() const { return static_cast<int>(triangles_.size() / 3); }

    // Axis-aligned box around the vertices, in the mesh's own space (zero for an empty mesh).
    const Vector3& BoundsCenter() const { return boundsCenter_; }
    const Vector3& BoundsExtents() const { return boundsExtents_; }

    // Grows with every change; backends compare it with what they uploaded.
    std::uint64_t Version() const { return version_; }

    // Backend-side copy; only render backends use these.
    GpuResource* GpuData() const { return gpu_.get(); }
    void SetGpuData(std::unique_ptr<GpuResource> data) const { gpu_ = std::move(data); }

private:
    std::string name_;
    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<std::uint32_t> triangles_;
    Vector3 boundsCenter_{0.0f};
    Vector3 boundsExtents_{0.0f};
    std::uint64_t version_ = 0;
    mutable std::unique_ptr<GpuResource> gpu_;
};

}  // namespace engine
