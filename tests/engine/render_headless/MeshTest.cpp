/*
 * Checks that a mesh takes valid geometry, derives its counts and bounds from it, and refuses
 * inconsistent geometry with an exception. The first test follows one mesh from filling to
 * clearing, and the second runs a table of broken inputs through SetGeometry.
 */
#include "engine/render/Mesh.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "tests/engine/math/MathTestHelpers.h"

namespace engine {
namespace {

using engine::testing::VectorsNear;

TEST(MeshTest, GeometryGivesCountsBoundsAndANewVersion) {
    Mesh mesh("Tri");
    const std::uint64_t before = mesh.Version();
    mesh.SetGeometry(
        {Vector3(-1.0f, 0.0f, 2.0f), Vector3(3.0f, 1.0f, 2.0f), Vector3(0.0f, 4.0f, 0.0f)},
        {Vector3(0.0f, 0.0f, -1.0f), Vector3(0.0f, 0.0f, -1.0f), Vector3(0.0f, 0.0f, -1.0f)},
        {0, 2, 1});
    // The version must grow on new geometry, which lets a holder of an older number notice the
    // change.
    EXPECT_GT(mesh.Version(), before);
    EXPECT_EQ(mesh.VertexCount(), 3);
    EXPECT_EQ(mesh.TriangleCount(), 1);
    // The corners span x -1 to 3, y 0 to 4 and z 0 to 2; the centre is the midpoint and the
    // extents are half the spans.
    EXPECT_TRUE(VectorsNear(mesh.BoundsCenter(), Vector3(1.0f, 2.0f, 1.0f)));
    EXPECT_TRUE(VectorsNear(mesh.BoundsExtents(), Vector3(2.0f, 2.0f, 1.0f)));

    mesh.Clear();
    EXPECT_EQ(mesh.TriangleCount(), 0);
    EXPECT_TRUE(VectorsNear(mesh.BoundsExtents(), Vector3(0.0f)));
}

TEST(MeshTest, InconsistentGeometryIsRefusedWithTheMeshNamed) {
    struct Case {
        const char* what;
        std::vector<Vector3> normals;
        std::vector<std::uint32_t> triangles;
        const char* expected;
    };
    const std::vector<Vector3> vertices(3, Vector3(0.0f));
    // Each case breaks one rule and keeps the others. With 3 vertices the valid indices are 0 to
    // 2, so 3 is the first bad one.
    const Case cases[] = {
        {"missing normal", std::vector<Vector3>(2), {0, 1, 2}, "3 vertices but 2 normals"},
        {"partial triangle", std::vector<Vector3>(3), {0, 1, 2, 0}, "4 indices"},
        {"index out of range", std::vector<Vector3>(3), {0, 1, 3}, "index 3 past its 3 vertices"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Mesh mesh("Broken");
        try {
            mesh.SetGeometry(vertices, c.normals, c.triangles);
            // Reached only if SetGeometry did not throw.
            ADD_FAILURE() << "expected an error";
        } catch (const std::invalid_argument& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("'Broken'"), std::string::npos) << message;
            EXPECT_NE(message.find(c.expected), std::string::npos) << message;
        }
        EXPECT_EQ(mesh.VertexCount(), 0) << "a refused mesh keeps what it had";
    }
}

}  // namespace
}  // namespace engine
