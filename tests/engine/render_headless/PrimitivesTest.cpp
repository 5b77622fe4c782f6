#include "engine/render/Primitives.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>

#include "engine/math/Mathf.h"
#include "tests/engine/math/MathTestHelpers.h"

namespace engine {
namespace {

using engine::testing::VectorsNear;

// Volume enclosed by a closed mesh. Front faces wind so that cross(b - a, c - a) points
// inwards, hence the minus sign; a mesh wound the other way (or with holes) comes out wrong.
double EnclosedVolume(const Mesh& mesh) {
    double sum = 0.0;
    const auto& v = mesh.Vertices();
    const auto& t = mesh.Triangles();
    for (std::size_t i = 0; i < t.size(); i += 3) {
        sum += glm::dot(v[t[i]], glm::cross(v[t[i + 1]], v[t[i + 2]]));
    }
    return -sum / 6.0;
}

// Volume of an inner box grown by r with corners of the given kind: a sphere (rounded) or an
// octahedron (bevelled).
double GrownBoxVolume(const Vector3& size, double r, bool rounded) {
    const double a = size.x - 2 * r, b = size.y - 2 * r, c = size.z - 2 * r;
    const double faces = 2 * (a * b + b * c + a * c) * r;
    const double edgeLength = 4 * (a + b + c);
    const double edges = edgeLength * (rounded ? Mathf::PI * r * r / 4 : r * r / 2);
    const double corners = rounded ? 4.0 / 3.0 * Mathf::PI * r * r * r : 4.0 / 3.0 * r * r * r;
    return a * b * c + faces + edges + corners;
}

struct Shape {
    const char* name;
    std::function<std::unique_ptr<Mesh>()> make;
    Vector3 extents;
    double volume;
    double tolerance;
};

// Keeps test names readable and stable (the default prints the record's bytes).
void PrintTo(const Shape& shape, std::ostream* out) {
    *out << shape.name;
}

class PrimitivesTest : public ::testing::TestWithParam<Shape> {};

TEST_P(PrimitivesTest, IsClosedOutwardFacingAndOfTheRightSize) {
    const Shape& shape = GetParam();
    const std::unique_ptr<Mesh> mesh = shape.make();
    ASSERT_GT(mesh->TriangleCount(), 0);
    EXPECT_TRUE(VectorsNear(mesh->BoundsCenter(), Vector3(0.0f), 1e-5f));
    EXPECT_TRUE(VectorsNear(mesh->BoundsExtents(), shape.extents, 1e-4f));
    EXPECT_NEAR(EnclosedVolume(*mesh), shape.volume, shape.volume * shape.tolerance);
}

TEST_P(PrimitivesTest, EveryTriangleFacesTheWayItsNormalsPoint) {
    const std::unique_ptr<Mesh> mesh = GetParam().make();
    const auto& v = mesh->Vertices();
    const auto& n = mesh->Normals();
    const auto& t = mesh->Triangles();
    int wrong = 0;
    int degenerate = 0;
    for (std::size_t i = 0; i < t.size(); i += 3) {
        const Vector3 facing = -glm::cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
        degenerate += glm::length(facing) < 1e-7f ? 1 : 0;
        wrong += glm::dot(facing, n[t[i]] + n[t[i + 1]] + n[t[i + 2]]) <= 0.0f ? 1 : 0;
    }
    for (const Vector3& normal : n) {
        ASSERT_NEAR(glm::length(normal), 1.0f, 1e-4f);
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(degenerate, 0);
}

const Vector3 kSize(2.0f, 1.0f, 3.0f);

INSTANTIATE_TEST_SUITE_P(
    Shapes, PrimitivesTest,
    ::testing::Values(
        Shape{"Box", [] { return Primitives::Box(kSize); }, kSize * 0.5f, 6.0, 1e-5},
        Shape{"RoundedBox", [] { return Primitives::RoundedBox(kSize, 0.25f, 8); }, kSize * 0.5f,
              GrownBoxVolume(kSize, 0.25, true), 2e-3},
        // A radius past half the thinnest side is cut down to it: a capsule-like slab.
        Shape{"RoundedBoxClamped", [] { return Primitives::RoundedBox(kSize, 5.0f, 8); },
              kSize * 0.5f, GrownBoxVolume(kSize, 0.5, true), 5e-3},
        Shape{"BevelledBox", [] { return Primitives::BevelledBox(kSize, 0.2f); }, kSize * 0.5f,
              GrownBoxVolume(kSize, 0.2, false), 1e-4},
        Shape{"Cylinder", [] { return Primitives::Cylinder(0.5f, 2.0f, 32); },
              Vector3(0.5f, 1.0f, 0.5f), 16 * 0.25 * std::sin(2 * Mathf::PI / 32) * 2.0, 1e-4},
        Shape{"Wedge", [] { return Primitives::Wedge(kSize); }, kSize * 0.5f, 3.0, 1e-5}),
    [](const ::testing::TestParamInfo<Shape>& info) { return std::string(info.param.name); });

TEST(PrimitiveMeshTest, PlaneFacesUpOverItsWholeArea) {
    const std::unique_ptr<Mesh> plane = Primitives::Plane(4.0f, 6.0f, 3);
    EXPECT_EQ(plane->TriangleCount(), 18);
    EXPECT_TRUE(VectorsNear(plane->BoundsExtents(), Vector3(2.0f, 0.0f, 3.0f)));
    const auto& v = plane->Vertices();
    const auto& t = plane->Triangles();
    double area = 0.0;
    for (std::size_t i = 0; i < t.size(); i += 3) {
        const Vector3 facing = -glm::cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
        area += 0.5 * facing.y;  // negative for a triangle facing down
    }
    EXPECT_NEAR(area, 24.0, 1e-4);
}

TEST(PrimitiveMeshTest, ZeroRadiusOrBevelIsAPlainBox) {
    EXPECT_EQ(Primitives::RoundedBox(kSize, 0.0f)->TriangleCount(), 12);
    EXPECT_EQ(Primitives::BevelledBox(kSize, 0.0f)->TriangleCount(), 12);
}

}  // namespace
}  // namespace engine
