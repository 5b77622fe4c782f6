/*
 * Turns JSON component entries into configured render components and keeps the process-wide cache
 * of the meshes and materials they share. Light, Camera and RenderEnvironment are described by
 * property tables alone, while MeshRenderer has its own reader, because its mesh and material must
 * be looked up rather than assigned. That reader fills a plain content struct, checks the mesh
 * parameters against the shape's table, then asks the cache for a mesh and a material by value.
 * One static state owns the cached objects and hands them out as raw pointers, which hold until
 * Clear.
 */
#include "engine/render/RenderContentTypes.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <tuple>
#include <utility>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/AssetError.h"
#include "engine/assets/ContentTypeHelpers.h"
#include "engine/assets/MaterialAsset.h"
#include "engine/assets/Record.h"
#include "engine/math/Rect.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderEnvironment.h"

namespace engine {

// --- codecs and descriptions of render types ---------------------------------------------------

// [x, y, width, height].
template <>
struct FieldCodec<Rect> {
    static void Read(const Json& json, Rect& value, ReadContext& ctx) {
        float v[4] = {};
        // The value is assigned only when the read succeeds, so a malformed rect leaves the
        // caller's value as it was.
        if (record_detail::ReadFloats(json, v, 4, ctx)) {
            value = Rect(v[0], v[1], v[2], v[3]);
        }
    }
    static Json Write(const Rect& value) {
        const float v[4] = {value.x, value.y, value.width, value.height};
        return record_detail::WriteFloats(v, 4);
    }
};

template <>
struct EnumNames<CameraClearFlags> {
    static constexpr std::pair<CameraClearFlags, std::string_view> names[] = {
        {CameraClearFlags::SolidColor, "SolidColor"},
        {CameraClearFlags::Depth, "Depth"},
        {CameraClearFlags::Nothing, "Nothing"},
        {CameraClearFlags::Sky, "Sky"},
    };
};

template <>
struct EnumNames<CameraRenderType> {
    static constexpr std::pair<CameraRenderType, std::string_view> names[] = {
        {CameraRenderType::Base, "Base"},
        {CameraRenderType::Overlay, "Overlay"},
    };
};

template <>
struct RecordFields<Light> {
    // Each key is bound to a getter and setter rather than to a field, so whatever the setters
    // enforce holds for content too.
    static constexpr auto fields = std::make_tuple(
        Property("color", &Light::Color, &Light::SetColor),
        Property("intensity", &Light::Intensity, &Light::SetIntensity),
        Property("shadows", &Light::Shadows, &Light::SetShadows),
        Property("shadowStrength", &Light::ShadowStrength, &Light::SetShadowStrength),
        Property("shadowBias", &Light::ShadowBias, &Light::SetShadowBias));
};

// Near before far: the far plane is kept beyond the near one, so setting it last leaves it as
// content gives it.
template <>
struct RecordFields<Camera> {
    static constexpr auto fields = std::make_tuple(
        Property("fieldOfView", &Camera::FieldOfView, &Camera::SetFieldOfView),
        Property("nearClipPlane", &Camera::NearClipPlane, &Camera::SetNearClipPlane),
        Property("farClipPlane", &Camera::FarClipPlane, &Camera::SetFarClipPlane),
        Property("orthographic", &Camera::Orthographic, &Camera::SetOrthographic),
        Property("orthographicSize", &Camera::OrthographicSize, &Camera::SetOrthographicSize),
        Property("rect", &Camera::Rect, &Camera::SetRect),
        Property("clearFlags", &Camera::ClearFlags, &Camera::SetClearFlags),
        Property("backgroundColor", &Camera::BackgroundColor, &Camera::SetBackgroundColor),
        Property("depth", &Camera::Depth, &Camera::SetDepth),
        Property("cullingMask", &Camera::CullingMask, &Camera::SetCullingMask),
        Property("renderType", &Camera::RenderType, &Camera::SetRenderType));
};

template <>
struct RecordFields<RenderEnvironment> {
    // These setters apply at once on a live environment, so reading content into one updates
    // RenderSettings key by key.
    static constexpr auto fields = std::make_tuple(
        Property("ambientLight", &RenderEnvironment::AmbientLight,
                 &RenderEnvironment::SetAmbientLight),
        Property("fog", &RenderEnvironment::Fog, &RenderEnvironment::SetFog),
        Property("fogColor", &RenderEnvironment::FogColor, &RenderEnvironment::SetFogColor),
        Property("fogStartDistance", &RenderEnvironment::FogStartDistance,
                 &RenderEnvironment::SetFogStartDistance),
        Property("fogEndDistance", &RenderEnvironment::FogEndDistance,
                 &RenderEnvironment::SetFogEndDistance),
        Property("skyColor", &RenderEnvironment::SkyColor, &RenderEnvironment::SetSkyColor));
};

namespace {

// --- primitive shapes ---------------------------------------------------------------------------

enum MeshParameter : unsigned {
    // One bit per parameter, so a shape's set is an OR of them: Cylinder holds 2 | 16 | 4 = 22.
    kSize = 1u << 0,
    kRadius = 1u << 1,
    kSegments = 1u << 2,
    kBevel = 1u << 3,
    kHeight = 1u << 4,
    kWidth = 1u << 5,
    kDepth = 1u << 6,
    kSubdivisions = 1u << 7,
};

struct ShapeEntry {
    PrimitiveShape shape;
    std::string_view name;
    unsigned parameters;
};

// Drives the name lookup, the cache keys and the check for keys a shape does not take. A parameter
// that BuildMesh passes on must have its bit here, or KeyOf zeroes it and two different meshes
// share one cache entry. The first row doubles as EntryOf's fallback.
constexpr ShapeEntry kShapes[] = {
    {PrimitiveShape::Box, "Box", kSize},
    {PrimitiveShape::RoundedBox, "RoundedBox", kSize | kRadius | kSegments},
    {PrimitiveShape::BevelledBox, "BevelledBox", kSize | kBevel},
    {PrimitiveShape::Cylinder, "Cylinder", kRadius | kHeight | kSegments},
    {PrimitiveShape::Plane, "Plane", kWidth | kDepth | kSubdivisions},
    {PrimitiveShape::Wedge, "Wedge", kSize},
};

// Ties each bit to its JSON key, spelled as in MeshRendererContent::Fields. A parameter without a
// row here would escape the strict checks in MeshParameters.
constexpr std::pair<MeshParameter, std::string_view> kParameterKeys[] = {
    {kSize, "size"},         {kRadius, "radius"},
    {kSegments, "segments"}, {kBevel, "bevel"},
    {kHeight, "height"},     {kWidth, "width"},
    {kDepth, "depth"},       {kSubdivisions, "subdivisions"},
};

// --- the cache --------------------------------------------------------------------------------

// The parameters a shape reads, zero for the rest, so meshes differing elsewhere are one.
using MeshKey =
    std::tuple<PrimitiveShape, float, float, float, float, int, float, float, float, float, int>;
using MaterialKey =
    std::tuple<float, float, float, float, float, float, float, float, bool, bool, bool>;

// Map nodes do not move when entries are added, so the pointers and the MaterialProperties
// references handed out stay good while the cache grows.
struct CacheState {
    std::map<MeshKey, std::unique_ptr<Mesh>> meshes;
    std::map<MaterialKey, std::unique_ptr<Material>> materials;
    // By the file the asset path resolves to, so a test or tool that moves the asset root
    // never sees another tree's file.
    std::map<std::filesystem::path, MaterialProperties> materialFiles;
};

CacheState& Cache() {
    // Built on the first call, so the cache is ready even for a caller that runs during static
    // initialisation.
    static CacheState state;
    return state;
}

const ShapeEntry& EntryOf(PrimitiveShape shape) {
    for (const ShapeEntry& entry : kShapes) {
        if (entry.shape == shape) {
            return entry;
        }
    }
    // A value without a row counts as a Box, in step with BuildMesh, which then builds one too.
    return kShapes[0];
}

// Zeroes whatever the shape does not read. A Box of size (1, 2, 3) gets the key Box, 1, 2, 3 and
// seven zeros whatever its radius or height says, so all such boxes share one mesh.
MeshKey KeyOf(const PrimitiveMeshParameters& p) {
    const unsigned used = EntryOf(p.shape).parameters;
    const auto pick = [used](MeshParameter parameter, auto value) {
        // The empty braces give a zero of the parameter's own type, so one lambda serves both the
        // floats and the ints.
        return (used & parameter) != 0 ? value : decltype(value){};
    };
    // The order must follow MeshKey: two floats swapped here would still compile.
    return {p.shape,
            pick(kSize, p.size.x),
            pick(kSize, p.size.y),
            pick(kSize, p.size.z),
            pick(kRadius, p.radius),
            pick(kSegments, p.segments),
            pick(kBevel, p.bevel),
            pick(kHeight, p.height),
            pick(kWidth, p.width),
            pick(kDepth, p.depth),
            pick(kSubdivisions, p.subdivisions)};
}

// Hands each shape exactly the parameters its kShapes row lists; the two must change together.
std::unique_ptr<Mesh> BuildMesh(const PrimitiveMeshParameters& p) {
    switch (p.shape) {
        case PrimitiveShape::Box:
            return Primitives::Box(p.size);
        case PrimitiveShape::RoundedBox:
            return Primitives::RoundedBox(p.size, p.radius, p.segments);
        case PrimitiveShape::BevelledBox:
            return Primitives::BevelledBox(p.size, p.bevel);
        case PrimitiveShape::Cylinder:
            return Primitives::Cylinder(p.radius, p.height, p.segments);
        case PrimitiveShape::Plane:
            return Primitives::Plane(p.width, p.depth, p.subdivisions);
        case PrimitiveShape::Wedge:
            return Primitives::Wedge(p.size);
    }
    // Reached only for a value outside the enumerators. The switch has no default, so a compiler
    // can warn about a new shape left out of it.
    return Primitives::Box(p.size);
}

MaterialKey KeyOf(const MaterialProperties& m) {
    return {m.color.r,    m.color.g,    m.color.b, m.color.a,     m.emission.r, m.emission.g,
            m.emission.b, m.emission.a, m.lit,     m.transparent, m.fog};
}

// --- MeshRenderer -----------------------------------------------------------------------------

// Everything a MeshRenderer entry may hold; the mesh and material are resolved from it.
struct MeshRendererContent {
    std::string mesh;
    Vector3 size{1.0f};
    // The values here do not act as defaults: MeshParameters copies a parameter only when its key
    // is in the JSON, and otherwise keeps the shape's own default.
    float radius = 0.0f;
    int segments = 0;
    float bevel = 0.0f;
    float height = 0.0f;
    float width = 0.0f;
    float depth = 0.0f;
    int subdivisions = 0;
    AssetRef<MaterialAsset> material;
    // These five are likewise used only when their key is present (see Overridden).
    Color color = Color::White();
    Color emission = Color::Black();
    bool lit = true;
    bool transparent = false;
    bool fog = true;
    // Unlike the material values, the two shadow flags are applied even when their keys are
    // absent, so leaving them out sets both to true.
    bool castShadows = true;
    bool receiveShadows = true;

    static constexpr auto Fields() {
        using C = MeshRendererContent;
        return std::make_tuple(
            Field("mesh", &C::mesh), Field("size", &C::size), Field("radius", &C::radius),
            Field("segments", &C::segments), Field("bevel", &C::bevel), Field("height", &C::height),
            Field("width", &C::width), Field("depth", &C::depth),
            Field("subdivisions", &C::subdivisions), Field("material", &C::material),
            Field("color", &C::color), Field("emission", &C::emission), Field("lit", &C::lit),
            Field("transparent", &C::transparent), Field("fog", &C::fog),
            Field("castShadows", &C::castShadows), Field("receiveShadows", &C::receiveShadows));
    }
};

// Must name the same keys that Overridden tests. One missing here would have no effect when given
// alone, without a material file.
constexpr std::string_view kInlineMaterialKeys[] = {"color", "emission", "lit", "transparent",
                                                    "fog"};

// The mesh the entry asks for, or nullopt when it names none or is wrong (then reported).
std::optional<PrimitiveMeshParameters> MeshParameters(const Json& json,
                                                      const MeshRendererContent& content,
                                                      ReadContext& ctx) {
    const auto meshIt = json.find("mesh");
    if (meshIt == json.end()) {
        // Without a mesh the parameters have nothing to act on; only strict reading reports them.
        if (ctx.Strict()) {
            for (const auto& [parameter, key] : kParameterKeys) {
                if (Has(json, key)) {
                    ProblemAt(key, "a mesh parameter without a \"mesh\"", ctx);
                }
            }
        }
        return std::nullopt;
    }
    if (!meshIt->is_string()) {
        return std::nullopt;  // reported by the field reader
    }
    const ShapeEntry* entry = nullptr;
    for (const ShapeEntry& shape : kShapes) {
        if (shape.name == content.mesh) {
            entry = &shape;
        }
    }
    if (entry == nullptr) {
        std::string names;
        for (std::size_t i = 0; i < std::size(kShapes); ++i) {
            // No separator before the first name and " or " before the last: "Box, RoundedBox,
            // BevelledBox, Cylinder, Plane or Wedge".
            names += i == 0 ? "" : (i + 1 == std::size(kShapes) ? " or " : ", ");
            names += kShapes[i].name;
        }
        ProblemAt("mesh", "unknown mesh \"" + content.mesh + "\" (expected " + names + ")", ctx);
        return std::nullopt;
    }
    // Strict reading reports keys the shape does not use, such as "radius" on a Box. Otherwise
    // they are passed over, because the lambda below tests the shape's bits too.
    if (ctx.Strict()) {
        for (const auto& [parameter, key] : kParameterKeys) {
            if ((entry->parameters & parameter) == 0 && Has(json, key)) {
                ProblemAt(key,
                          std::string(entry->name) + " meshes have no \"" + std::string(key) + "\"",
                          ctx);
            }
        }
    }

    // Starting from the shape's defaults, a Cylinder that gives only a height keeps its radius of
    // 0.5 and its 24 segments.
    PrimitiveMeshParameters p = PrimitiveMeshParameters::Defaults(entry->shape);
    // Taken after the unused-key check, so only bad values make this function give up.
    // ReadMeshRenderer compares against its own earlier count and so stops for unused keys as
    // well.
    const int before = ctx.ProblemCount();
    const auto given = [&](MeshParameter parameter, std::string_view key) {
        return (entry->parameters & parameter) != 0 && Has(json, key);
    };
    if (given(kSize, "size")) {
        p.size = content.size;
        if (p.size.x <= 0.0f || p.size.y <= 0.0f || p.size.z <= 0.0f) {
            ProblemAt("size", "expected sizes above zero", ctx);
        }
    }
    if (given(kRadius, "radius")) {
        p.radius = content.radius;
        // A cylinder needs some radius to exist, while on a rounded box zero just means no
        // rounding.
        const bool ok =
            entry->shape == PrimitiveShape::Cylinder ? p.radius > 0.0f : p.radius >= 0.0f;
        if (!ok) {
            ProblemAt("radius",
                      entry->shape == PrimitiveShape::Cylinder
                          ? "expected a radius above zero"
                          : "expected a radius of zero or more",
                      ctx);
        }
    }
    if (given(kSegments, "segments")) {
        p.segments = content.segments;
        // Three sides are the fewest that can enclose a cylinder's cross-section; a RoundedBox
        // needs only one segment.
        const int least = entry->shape == PrimitiveShape::Cylinder ? 3 : 1;
        if (p.segments < least) {
            ProblemAt("segments", "expected at least " + std::to_string(least) + " segments", ctx);
        }
    }
    if (given(kBevel, "bevel")) {
        p.bevel = content.bevel;
        if (p.bevel < 0.0f) {
            ProblemAt("bevel", "expected a bevel of zero or more", ctx);
        }
    }
    if (given(kHeight, "height")) {
        p.height = content.height;
        if (p.height <= 0.0f) {
            ProblemAt("height", "expected a height above zero", ctx);
        }
    }
    if (given(kWidth, "width")) {
        p.width = content.width;
        if (p.width <= 0.0f) {
            ProblemAt("width", "expected a width above zero", ctx);
        }
    }
    if (given(kDepth, "depth")) {
        p.depth = content.depth;
        if (p.depth <= 0.0f) {
            ProblemAt("depth", "expected a depth above zero", ctx);
        }
    }
    if (given(kSubdivisions, "subdivisions")) {
        p.subdivisions = content.subdivisions;
        if (p.subdivisions < 1) {
            ProblemAt("subdivisions", "expected at least 1 subdivision", ctx);
        }
    }
    // All the value checks run before giving up, so one read reports each bad parameter and not
    // just the first.
    if (ctx.ProblemCount() != before) {
        return std::nullopt;
    }
    return p;
}

// Presence counts, not the value: "lit": true equals the default, yet still gives the renderer a
// cached material.
bool HasInlineMaterial(const Json& json) {
    return std::any_of(std::begin(kInlineMaterialKeys), std::end(kInlineMaterialKeys),
                       [&](std::string_view key) { return Has(json, key); });
}

// The inline keys given override the base, which is the file's or the defaults.
MaterialProperties Overridden(MaterialProperties base, const Json& json,
                              const MeshRendererContent& content) {
    // Presence is tested rather than the value, so an entry can put a default back: "lit": true
    // over an unlit file gives a lit material. The base is a copy, so the file's cached properties
    // stay as read.
    if (Has(json, "color")) {
        base.color = content.color;
    }
    if (Has(json, "emission")) {
        base.emission = content.emission;
    }
    if (Has(json, "lit")) {
        base.lit = content.lit;
    }
    if (Has(json, "transparent")) {
        base.transparent = content.transparent;
    }
    if (Has(json, "fog")) {
        base.fog = content.fog;
    }
    return base;
}

// Works in two stages: everything is parsed and checked first, and only then is the component
// touched. A problem in the first stage therefore leaves the renderer as it was.
void ReadMeshRenderer(const Json& json, Component& component, ReadContext& ctx) {
    if (!json.is_object()) {
        ctx.Problem("expected an object");
        return;
    }
    const int before = ctx.ProblemCount();
    MeshRendererContent content;
    ReadRecord(json, content, ctx, {"type", "enabled"});
    const std::optional<PrimitiveMeshParameters> mesh = MeshParameters(json, content, ctx);
    if (ctx.ProblemCount() != before) {
        return;
    }
    // The cast relies on the registration below, which ties this reader to MeshRenderer.
    auto& renderer = static_cast<MeshRenderer&>(component);
    // Without a "mesh" key the renderer keeps the mesh it has.
    if (mesh) {
        renderer.SetSharedMesh(RenderContentCache::PrimitiveMesh(*mesh));
    }
    // The file gives the base and the inline keys go over it. The outcome is looked up by value,
    // so a file-based entry and an inline one with equal properties end up on the same material.
    if (!content.material.Empty()) {
        try {
            const MaterialProperties& file =
                RenderContentCache::MaterialFile(content.material.Path());
            renderer.SetSharedMaterial(
                RenderContentCache::SharedMaterial(Overridden(file, json, content)));
        } catch (const AssetError& e) {
            // A failed load becomes a problem on the "material" key instead of an exception
            // leaving the reader. By now the mesh may have been set, while the material and the
            // shadow flags have not.
            ProblemAt("material", e.what(), ctx);
            return;
        }
    } else if (HasInlineMaterial(json)) {
        // With neither a file nor an inline key, this is skipped too and the renderer's material
        // is left alone.
        renderer.SetSharedMaterial(
            RenderContentCache::SharedMaterial(Overridden(MaterialProperties{}, json, content)));
    }
    renderer.SetCastShadows(content.castShadows);
    renderer.SetReceiveShadows(content.receiveShadows);
}

// Runs the same parsing and parameter checks without a component. The resulting parameters are
// dropped, since only the reported problems matter, and no mesh or material enters the cache.
void CheckMeshRenderer(const Json& json, ReadContext& ctx) {
    if (!json.is_object()) {
        ctx.Problem("expected an object");
        return;
    }
    MeshRendererContent content;
    ReadRecord(json, content, ctx, {"type", "enabled"});
    MeshParameters(json, content, ctx);
}

}  // namespace

// Only Cylinder departs from the struct's initialisers, with radius 0.5 and 24 segments in place
// of 0.1 and 4. Together with the height of 1 that makes it one unit wide and one unit tall.
PrimitiveMeshParameters PrimitiveMeshParameters::Defaults(PrimitiveShape shape) {
    PrimitiveMeshParameters p;
    p.shape = shape;
    if (shape == PrimitiveShape::Cylinder) {
        p.radius = 0.5f;
        p.segments = 24;
    }
    return p;
}

// The cache keeps ownership, so callers must not delete the result. Parameters that differ only in
// what the shape ignores return the same pointer.
Mesh* RenderContentCache::PrimitiveMesh(const PrimitiveMeshParameters& parameters) {
    auto& meshes = Cache().meshes;
    const MeshKey key = KeyOf(parameters);
    const auto it = meshes.find(key);
    if (it != meshes.end()) {
        return it->second.get();
    }
    // The mesh is built before the map is touched, so a build that throws leaves no empty entry
    // behind.
    return meshes.emplace(key, BuildMesh(parameters)).first->second.get();
}

// Renderers with equal properties receive the same object. Changing it through one of them shows
// on the others, and the object then no longer matches the key it is stored under.
Material* RenderContentCache::SharedMaterial(const MaterialProperties& properties) {
    auto& materials = Cache().materials;
    const MaterialKey key = KeyOf(properties);
    const auto it = materials.find(key);
    if (it != materials.end()) {
        return it->second.get();
    }
    // The string comes from the colour alone, so materials that differ only in emission or flags
    // share it; the key is what tells them apart.
    auto material = std::make_unique<Material>("#" + properties.color.ToHex(), properties.color);
    material->SetEmissionColor(properties.emission);
    material->SetLit(properties.lit);
    material->SetTransparent(properties.transparent);
    material->SetFog(properties.fog);
    // Stored only once all properties are set, so a lookup finds finished materials.
    return materials.emplace(key, std::move(material)).first->second.get();
}

// Cached by the resolved file but loaded by the asset path, so two paths that resolve to one file
// load it once. A load that throws stores nothing, and the next call tries again.
const MaterialProperties& RenderContentCache::MaterialFile(const std::string& path) {
    AssetDatabase& database = AssetDatabase::Instance();
    auto& files = Cache().materialFiles;
    const std::filesystem::path file = database.ResolvePath(path);
    const auto it = files.find(file);
    if (it != files.end()) {
        return it->second;
    }
    auto* asset = database.LoadAssetNow<MaterialAsset>(path);
    // Copied out because the asset is unloaded below. Fog is not taken from the asset, so it stays
    // at its default of true unless an inline key changes it.
    MaterialProperties properties;
    properties.color = asset->Data().baseColor;
    properties.emission = asset->Data().emission;
    properties.lit = asset->Data().lit;
    properties.transparent = asset->Data().transparent;
    // The properties are all this cache needs, so the asset itself is not kept loaded.
    database.UnloadAsset(asset);
    return files.emplace(file, properties).first->second;
}

// Counts the distinct meshes built since the last Clear, not the renderers using them.
std::size_t RenderContentCache::MeshCount() {
    return Cache().meshes.size();
}

std::size_t RenderContentCache::MaterialCount() {
    return Cache().materials.size();
}

void RenderContentCache::Clear() {
    // Assigning a fresh state empties all three maps together, so material files are read from
    // disk again as well.
    Cache() = CacheState{};
}

// The RecordFields specialisations are picked up at compile time, so they must be declared above
// this use.
void RegisterRenderContentTypes() {
    AddType<MeshRenderer>("MeshRenderer", &ReadMeshRenderer, &CheckMeshRenderer);
    AddDescribed<Light>("Light");
    AddDescribed<Camera>("Camera");
    AddDescribed<RenderEnvironment>("RenderEnvironment");
}

}  // namespace engine
