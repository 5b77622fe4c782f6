#pragma once

#include <cstddef>
#include <string>

#include "engine/math/Color.h"
#include "engine/math/MathTypes.h"

namespace engine {

class Material;
class Mesh;

// Registers MeshRenderer, Light, Camera and RenderEnvironment with the ComponentRegistry (their
// content fields are listed in engine/content/WorldContentTypes.h). Safe to call again.
void RegisterRenderContentTypes();

enum class PrimitiveShape { Box, RoundedBox, BevelledBox, Cylinder, Plane, Wedge };

// The parameters of one primitive mesh (see Primitives). A shape reads only its own; the
// others are ignored and do not tell meshes apart.
struct PrimitiveMeshParameters {
    PrimitiveShape shape = PrimitiveShape::Box;
    // Box, RoundedBox, BevelledBox, Wedge.
    Vector3 size{1.0f};
    // RoundedBox, Cylinder.
    float radius = 0.1f;
    // RoundedBox, Cylinder.
    int segments = 4;
    // BevelledBox.
    float bevel = 0.1f;
    // Cylinder.
    float height = 1.0f;
    // Plane.
    float width = 10.0f;
    float depth = 10.0f;
    int subdivisions = 1;

    // What content gets for a shape when it gives no parameters.
    static PrimitiveMeshParameters Defaults(PrimitiveShape shape);
};

// A material as content describes it; the fields of Material.
struct MaterialProperties {
    Color color = Color::White();
    Color emission = Color::Black();
    bool lit = true;
    bool transparent = false;
    bool fog = true;
};

// The meshes and materials that content renderers point at, one per distinct description for
// the whole process, so that identical renderers are drawn together in one instanced call and
// a template instantiated a hundred times builds its mesh once. Making them touches no GPU:
// meshes upload on their first draw. Everything lives until Clear.
class RenderContentCache {
public:
    static Mesh* PrimitiveMesh(const PrimitiveMeshParameters& parameters);
    static Material* SharedMaterial(const MaterialProperties& properties);
    // The properties of a ".mat" file, read once per path (its texture is not used by
    // materials). Throws AssetError.
    static const MaterialProperties& MaterialFile(const std::string& path);

    static std::size_t MeshCount();
    static std::size_t MaterialCount();

    // Frees everything, so renderers still pointing here dangle: for tests, and for content
    // reloads once no object built from content is left.
    static void Clear();

private:
    RenderContentCache() = delete;
};

}  // namespace engine
