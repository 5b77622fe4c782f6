/*
 * Generates boxes, cylinders, planes and ramps as ready-to-draw meshes. Each generator computes
 * corner positions and normals, hands them to a local MeshBuilder along with the outward direction
 * of each face, and ends with Build, which passes the lists to Mesh::SetGeometry. Corners shared
 * between triangles give smooth shading, and corners repeated per face give hard edges. Rounded
 * and bevelled boxes share one grid generator and differ in how they pull its points inwards.
 * Sizes are made positive or winding is fixed per triangle, so generators need not care about
 * corner order.
 */
#include "engine/render/Primitives.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/math/Mathf.h"

namespace engine {
namespace {

// Collects triangles and fixes their winding from an outward direction, so generators only
// have to say which way is out.
class MeshBuilder {
public:
    // The returned index is what Triangle and Quad take. Positions and normals grow together,
    // which keeps them one to one as Mesh::SetGeometry demands.
    std::uint32_t Vertex(const Vector3& position, const Vector3& normal) {
        vertices_.push_back(position);
        normals_.push_back(normal);
        return static_cast<std::uint32_t>(vertices_.size() - 1);
    }

    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c, const Vector3& outward) {
        // The cross product's length is twice the triangle's area, so the limit on its square
        // drops triangles with an area below about 5e-8.
        const Vector3 cross = glm::cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
        // Collapsed cells (a radius as large as the box, a zero-length side) add nothing.
        if (glm::dot(cross, cross) < 1e-14f) {
            return;
        }
        // A front triangle's cross product must point into the mesh, so one pointing outward is
        // turned round. Corners (0,0,0), (1,0,0), (0,1,0) have the cross product (0,0,1); with
        // outward +Z, b and c are swapped.
        if (glm::dot(cross, outward) > 0.0f) {
            std::swap(b, c);
        }
        triangles_.insert(triangles_.end(), {a, b, c});
    }

    // Corners in order around the quad, either way round.
    void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d,
              const Vector3& outward) {
        // The halves share the diagonal from a to c. Each is checked alone, so if one side has
        // shrunk to a point the other half survives.
        Triangle(a, b, c, outward);
        Triangle(a, c, d, outward);
    }

    void FlatQuad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
                  const Vector3& normal) {
        // New vertices for each call keep the edge to neighbouring faces hard. C++ does not fix
        // the order in which these arguments run, so index numbers may differ between compilers,
        // but each index still reaches its own corner.
        Quad(Vertex(a, normal), Vertex(b, normal), Vertex(c, normal), Vertex(d, normal), normal);
    }

    void FlatTriangle(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& normal) {
        Triangle(Vertex(a, normal), Vertex(b, normal), Vertex(c, normal), normal);
    }

    // Gives every triangle its own corners with the face normal (hard edges everywhere).
    void Flatten() {
        // Built in separate lists because the old vertices are still being read through
        // references. Afterwards there is one vertex per index, and vertices that no triangle used
        // are gone.
        std::vector<Vector3> vertices;
        std::vector<Vector3> normals;
        std::vector<std::uint32_t> triangles;
        for (std::size_t i = 0; i < triangles_.size(); i += 3) {
            const Vector3& a = vertices_[triangles_[i]];
            const Vector3& b = vertices_[triangles_[i + 1]];
            const Vector3& c = vertices_[triangles_[i + 2]];
            // Triangle has already wound the corners so that the cross product points inward,
            // hence the minus. It also dropped collapsed triangles, so there is a length to divide
            // by.
            const Vector3 normal = -glm::normalize(glm::cross(b - a, c - a));
            for (const Vector3* p : {&a, &b, &c}) {
                vertices.push_back(*p);
                normals.push_back(normal);
                triangles.push_back(static_cast<std::uint32_t>(vertices.size() - 1));
            }
        }
        vertices_ = std::move(vertices);
        normals_ = std::move(normals);
        triangles_ = std::move(triangles);
    }

    std::unique_ptr<Mesh> Build(std::string name) {
        auto mesh = std::make_unique<Mesh>(std::move(name));
        // The lists are moved out, so a builder is good for one Build.
        mesh->SetGeometry(std::move(vertices_), std::move(normals_), std::move(triangles_));
        return mesh;
    }

private:
    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<std::uint32_t> triangles_;
};

Vector3 AxisVector(int axis, float value) {
    Vector3 v(0.0f);
    v[axis] = value;
    return v;
}

// Grid positions along one face side: the rounded band near each end is spaced so that the
// surface normals turn in even angle steps; the flat middle is a single cell.
std::vector<float> BandCoordinates(float half, float radius, int segments) {
    std::vector<float> coords;
    const float inner = half - radius;
    for (int j = segments; j >= 0; --j) {
        // The outermost step has tan(45 degrees) = 1 and lands on the box face's edge, where the
        // neighbouring face takes over. With half 1, radius 0.5 and 2 segments the result is about
        // -1, -0.71, -0.5, 0.5, 0.71, 1.
        coords.push_back(-inner - radius * std::tan(Mathf::PI * 0.25f * j / segments));
    }
    for (int j = 0; j <= segments; ++j) {
        coords.push_back(inner + radius * std::tan(Mathf::PI * 0.25f * j / segments));
    }
    return coords;
}

// Shared by the rounded and the bevelled box: each face is a grid whose points are pulled
// onto the inner box grown by radius. Pulling along the straight-line distance rounds the
// edges; pulling along the taxicab distance cuts them flat at 45 degrees.
std::unique_ptr<Mesh> SoftBox(const Vector3& size, float radius, int segments, bool bevelled,
                              std::string name) {
    const Vector3 half = glm::abs(size) * 0.5f;
    // A larger radius would make the inner box negative and turn the clamp limits below round. At
    // the maximum the inner box is flat along the shortest side, and the middle cells there
    // collapse and are dropped by Triangle.
    radius = std::clamp(radius, 0.0f, std::min({half.x, half.y, half.z}));
    const Vector3 inner = half - Vector3(radius);
    MeshBuilder builder;
    for (int axis = 0; axis < 3; ++axis) {
        // The other two axes follow in cycle: for axis 1 (Y), u is 2 (Z) and v is 0 (X).
        const int u = (axis + 1) % 3;
        const int v = (axis + 2) % 3;
        const std::vector<float> us = BandCoordinates(half[u], radius, segments);
        const std::vector<float> vs = BandCoordinates(half[v], radius, segments);
        for (float sign : {-1.0f, 1.0f}) {
            const Vector3 outward = AxisVector(axis, sign);
            std::vector<std::uint32_t> grid;
            for (float cv : vs) {
                for (float cu : us) {
                    Vector3 p = AxisVector(axis, sign * half[axis]);
                    p[u] = cu;
                    p[v] = cv;
                    // The nearest point of the inner box. Over the flat middle of a face, d points
                    // straight out with length radius, so the point stays where it is; only points
                    // in the bands move.
                    const Vector3 core = glm::clamp(p, -inner, inner);
                    const Vector3 d = p - core;
                    Vector3 position;
                    Vector3 normal;
                    if (bevelled) {
                        // On an edge where d is (r, r, 0), the sum is 2r and the point moves to
                        // core + (r/2, r/2, 0), halfway along the cut. The adjoining face computes
                        // the same place, so the two meet without a gap.
                        position =
                            core + d * (radius / (std::abs(d.x) + std::abs(d.y) + std::abs(d.z)));
                        normal = outward;  // replaced by Flatten
                    } else {
                        normal = glm::normalize(d);
                        // For the same d of (r, r, 0), the normal is about (0.71, 0.71, 0) and the
                        // point lies exactly r from the core.
                        position = core + normal * radius;
                    }
                    grid.push_back(builder.Vertex(position, normal));
                }
            }
            const std::size_t columns = us.size();
            for (std::size_t row = 0; row + 1 < vs.size(); ++row) {
                for (std::size_t col = 0; col + 1 < columns; ++col) {
                    // Points are stored row by row, so adding columns moves one row on. With 4
                    // segments there are 10 columns and 9 by 9 cells on each face.
                    const std::size_t i = row * columns + col;
                    builder.Quad(grid[i], grid[i + 1], grid[i + columns + 1], grid[i + columns],
                                 outward);
                }
            }
        }
    }
    if (bevelled) {
        // Must wait until all triangles are wound, since the face normals are taken from the
        // winding.
        builder.Flatten();
    }
    return builder.Build(std::move(name));
}

}  // namespace

std::unique_ptr<Mesh> Primitives::Box(const Vector3& size) {
    const Vector3 h = glm::abs(size) * 0.5f;
    MeshBuilder builder;
    for (int axis = 0; axis < 3; ++axis) {
        const int u = (axis + 1) % 3;
        const int v = (axis + 2) % 3;
        for (float sign : {-1.0f, 1.0f}) {
            const Vector3 n = AxisVector(axis, sign);
            // The face centre; du and dv are half edges from it to the sides. Six faces with their
            // own corners make 24 vertices, and 12 triangles if no side is zero.
            const Vector3 c = n * h[axis];
            const Vector3 du = AxisVector(u, h[u]);
            const Vector3 dv = AxisVector(v, h[v]);
            builder.FlatQuad(c - du - dv, c + du - dv, c + du + dv, c - du + dv, n);
        }
    }
    return builder.Build("Box");
}

std::unique_ptr<Mesh> Primitives::RoundedBox(const Vector3& size, float radius, int segments) {
    if (radius <= 0.0f) {
        return Box(size);
    }
    // At least one segment, because BandCoordinates divides by the count.
    return SoftBox(size, radius, std::max(1, segments), false, "RoundedBox");
}

std::unique_ptr<Mesh> Primitives::BevelledBox(const Vector3& size, float bevel) {
    if (bevel <= 0.0f) {
        return Box(size);
    }
    // One segment is enough, as the cut is flat from each face to the middle of the edge.
    return SoftBox(size, bevel, 1, true, "BevelledBox");
}

std::unique_ptr<Mesh> Primitives::Cylinder(float radius, float height, int segments) {
    segments = std::max(3, segments);
    radius = std::abs(radius);
    const float top = std::abs(height) * 0.5f;
    MeshBuilder builder;
    std::vector<std::uint32_t> lower;
    std::vector<std::uint32_t> upper;
    // One pair more than there are segments: the last repeats the first at a full turn, so the
    // wall loop can use i + 1 without wrapping.
    for (int i = 0; i <= segments; ++i) {
        const float angle = 2.0f * Mathf::PI * i / segments;
        const Vector3 n(std::cos(angle), 0.0f, std::sin(angle));
        lower.push_back(builder.Vertex(n * radius - Vector3(0.0f, top, 0.0f), n));
        upper.push_back(builder.Vertex(n * radius + Vector3(0.0f, top, 0.0f), n));
    }
    for (int i = 0; i < segments; ++i) {
        // Outward is taken at the middle of the strip; with 4 segments the first strip faces 45
        // degrees.
        const float angle = 2.0f * Mathf::PI * (i + 0.5f) / segments;
        const Vector3 outward(std::cos(angle), 0.0f, std::sin(angle));
        builder.Quad(lower[i], lower[i + 1], upper[i + 1], upper[i], outward);
    }
    for (float sign : {-1.0f, 1.0f}) {
        const Vector3 n(0.0f, sign, 0.0f);
        // The caps get vertices of their own because their normals point along Y while the wall's
        // point sideways, which keeps the rim sharp.
        const std::uint32_t centre = builder.Vertex(n * top, n);
        std::vector<std::uint32_t> ring;
        for (int i = 0; i < segments; ++i) {
            const float angle = 2.0f * Mathf::PI * i / segments;
            ring.push_back(builder.Vertex(
                Vector3(std::cos(angle) * radius, sign * top, std::sin(angle) * radius), n));
        }
        for (int i = 0; i < segments; ++i) {
            // The ring has no repeated point, so the remainder joins the last segment back to the
            // first.
            builder.Triangle(centre, ring[i], ring[(i + 1) % segments], n);
        }
    }
    return builder.Build("Cylinder");
}

std::unique_ptr<Mesh> Primitives::Plane(float width, float depth, int subdivisions) {
    subdivisions = std::max(1, subdivisions);
    const Vector3 up(0.0f, 1.0f, 0.0f);
    MeshBuilder builder;
    std::vector<std::uint32_t> grid;
    for (int row = 0; row <= subdivisions; ++row) {
        for (int col = 0; col <= subdivisions; ++col) {
            // The cast keeps the division fractional. Width 10 with 2 subdivisions gives x at -5,
            // 0 and 5.
            const float x = (static_cast<float>(col) / subdivisions - 0.5f) * width;
            const float z = (static_cast<float>(row) / subdivisions - 0.5f) * depth;
            grid.push_back(builder.Vertex(Vector3(x, 0.0f, z), up));
        }
    }
    // Two strips need three lines of points, so rows are one longer than the strip count.
    const int columns = subdivisions + 1;
    for (int row = 0; row < subdivisions; ++row) {
        for (int col = 0; col < subdivisions; ++col) {
            const int i = row * columns + col;
            builder.Quad(grid[i], grid[i + 1], grid[i + columns + 1], grid[i + columns], up);
        }
    }
    return builder.Build("Plane");
}

std::unique_ptr<Mesh> Primitives::Wedge(const Vector3& size) {
    const Vector3 h = glm::abs(size) * 0.5f;
    // Bottom back, bottom front, top front, each at the left (-X) and right (+X) side.
    const Vector3 lbb(-h.x, -h.y, -h.z), lbf(-h.x, -h.y, h.z), ltf(-h.x, h.y, h.z);
    const Vector3 rbb(h.x, -h.y, -h.z), rbf(h.x, -h.y, h.z), rtf(h.x, h.y, h.z);
    MeshBuilder builder;
    builder.FlatQuad(lbb, rbb, rbf, lbf, Vector3(0.0f, -1.0f, 0.0f));
    builder.FlatQuad(lbf, rbf, rtf, ltf, Vector3(0.0f, 0.0f, 1.0f));
    const float length = std::sqrt(size.y * size.y + size.z * size.z);
    // Perpendicular to the ramp, which runs along (0, height, depth). A height of 3 and depth of 4
    // give length 5 and normal (0, 0.8, -0.6), up and towards the back. The test avoids dividing
    // by zero when both are zero.
    const Vector3 slope =
        length > 0.0f ? Vector3(0.0f, std::abs(size.z), -std::abs(size.y)) / length : Vector3(0.0f);
    // The ramp reaches the floor at the back edge, so there is no back face: a floor, a front,
    // this slope and two triangular sides close the shape.
    builder.FlatQuad(lbb, rbb, rtf, ltf, slope);
    builder.FlatTriangle(lbb, lbf, ltf, Vector3(-1.0f, 0.0f, 0.0f));
    builder.FlatTriangle(rbb, rbf, rtf, Vector3(1.0f, 0.0f, 0.0f));
    return builder.Build("Wedge");
}

}  // namespace engine
