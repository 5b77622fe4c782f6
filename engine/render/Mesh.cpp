/*
 * Checks incoming triangle geometry, stores it with its bounding box and raises the version that
 * tells backends to upload again. All checks run before a member is assigned, so a rejected call
 * leaves the old geometry, bounds and version in place.
 */
#include "engine/render/Mesh.h"

#include <stdexcept>

namespace engine {

void Mesh::SetGeometry(std::vector<Vector3> vertices, std::vector<Vector3> normals,
                       std::vector<std::uint32_t> triangles) {
    if (normals.size() != vertices.size()) {
        throw std::invalid_argument("mesh '" + name_ + "' has " + std::to_string(vertices.size()) +
                                    " vertices but " + std::to_string(normals.size()) + " normals");
    }
    if (triangles.size() % 3 != 0) {
        throw std::invalid_argument("mesh '" + name_ + "' has " + std::to_string(triangles.size()) +
                                    " indices, which is not a whole number of triangles");
    }
    // With no vertices, a single index is already out of range and throws.
    for (std::uint32_t index : triangles) {
        if (index >= vertices.size()) {
            throw std::invalid_argument("mesh '" + name_ + "' has index " + std::to_string(index) +
                                        " past its " + std::to_string(vertices.size()) +
                                        " vertices");
        }
    }
    vertices_ = std::move(vertices);
    normals_ = std::move(normals);
    triangles_ = std::move(triangles);
    if (vertices_.empty()) {
        boundsCenter_ = Vector3(0.0f);
        boundsExtents_ = Vector3(0.0f);
    } else {
        Vector3 lo = vertices_.front();
        Vector3 hi = vertices_.front();
        for (const Vector3& v : vertices_) {
            lo = glm::min(lo, v);
            hi = glm::max(hi, v);
        }
        // Extents are half sizes: x values from -1 to 3 give centre 1 and extent 2.
        boundsCenter_ = (lo + hi) * 0.5f;
        boundsExtents_ = (hi - lo) * 0.5f;
    }
    ++version_;
}

void Mesh::Clear() {
    // Empty lists pass the checks, so this zeroes the bounds and still raises the version.
    SetGeometry({}, {}, {});
}

}  // namespace engine
