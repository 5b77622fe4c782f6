#pragma once

#include <memory>

#include "engine/math/MathTypes.h"
#include "engine/render/Mesh.h"

namespace engine {

// Procedural meshes, centred on the origin. Sizes are full extents along X, Y and Z; the
// car and road pieces are built from these rather than loaded from model files.
struct Primitives {
    static std::unique_ptr<Mesh> Box(const Vector3& size = Vector3(1.0f));
    // Edges and corners rounded with the given radius (clamped to half the smallest side),
    // segments steps per quarter circle, smooth normals. A zero radius gives a plain box.
    static std::unique_ptr<Mesh> RoundedBox(const Vector3& size, float radius, int segments = 4);
    // Edges cut at 45 degrees, bevel wide along each face (clamped like the rounded radius),
    // flat normals.
    static std::unique_ptr<Mesh> BevelledBox(const Vector3& size, float bevel);
    // Upright along Y, closed by two caps.
    static std::unique_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 1.0f,
                                          int segments = 24);
    // Lies in XZ facing +Y; subdivisions split each side into that many strips.
    static std::unique_ptr<Mesh> Plane(float width = 10.0f, float depth = 10.0f,
                                       int subdivisions = 1);
    // A ramp: the full box footprint at the bottom, rising from the bottom back edge (-Z) to
    // the top of the front face (+Z).
    static std::unique_ptr<Mesh> Wedge(const Vector3& size = Vector3(1.0f));

private:
    Primitives() = delete;
};

}  // namespace engine
