/*
 * Connects JSON content to the engine's built-in components. The first half describes engine types
 * to the record reader; the second half registers each component with a function that fills a live
 * one and another that only reports problems. Plain components go straight through their field
 * list, while MeshRenderer, ParticleSystem and Animator read into a scratch struct and apply it
 * only if that added no problem. Meshes, materials and controllers live in one shared cache that
 * owns them and hands out raw pointers. RegisterWorldContentTypes has to run before content naming
 * these components is parsed.
 */
#include "engine/assets/WorldContentTypes.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/AssetError.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/MaterialAsset.h"
#include "engine/assets/Record.h"
#include "engine/math/Rect.h"
#include "engine/particles/Gradient.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/ParticleSystemSettings.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderEnvironment.h"

namespace engine {

// --- codecs and descriptions of engine types ---------------------------------------------------

// [x, y, width, height].
template <>
struct FieldCodec<Rect> {
    // The target is assigned only when ReadFloats accepts the array, so a refused one leaves the
    // earlier value in place.
    static void Read(const Json& json, Rect& value, ReadContext& ctx) {
        float v[4] = {};
        if (record_detail::ReadFloats(json, v, 4, ctx)) {
            value = Rect(v[0], v[1], v[2], v[3]);
        }
    }
    static Json Write(const Rect& value) {
        const float v[4] = {value.x, value.y, value.width, value.height};
        return record_detail::WriteFloats(v, 4);
    }
};

// A constant as a plain number, a range as [min, max].
template <>
struct FieldCodec<MinMaxFloat> {
    // The number 2 goes to the one-argument constructor as a constant, and [1, 3] becomes min 1
    // and max 3. Any other shape is reported and leaves value as it was.
    static void Read(const Json& json, MinMaxFloat& value, ReadContext& ctx) {
        if (json.is_number()) {
            value = MinMaxFloat(json.get<float>());
            return;
        }
        float v[2] = {};
        if (!json.is_array()) {
            ctx.Problem("expected a number or [min, max]");
        } else if (record_detail::ReadFloats(json, v, 2, ctx)) {
            value = MinMaxFloat(v[0], v[1]);
        }
    }
    static Json Write(const MinMaxFloat& value) {
        // Equal bounds collapse, so a range of [2, 2] is written as the plain number 2.
        if (value.min == value.max) {
            return value.min;
        }
        const float v[2] = {value.min, value.max};
        return record_detail::WriteFloats(v, 2);
    }
};

// A constant as a plain colour, a range as [min, max].
template <>
struct FieldCodec<MinMaxColor> {
    // An array is taken as a range whatever it holds, so a constant has to use the colour codec's
    // non-array form. An array of four numbers is refused by the size test and not read as one
    // colour.
    static void Read(const Json& json, MinMaxColor& value, ReadContext& ctx) {
        if (!json.is_array()) {
            // Starts from the present colour, so there is a defined value to fall back on if the
            // codec refuses the input.
            Color constant = value.min;
            FieldCodec<Color>::Read(json, constant, ctx);
            value = MinMaxColor(constant);
            return;
        }
        if (json.size() != 2) {
            ctx.Problem("expected a colour or [min, max] colours");
            return;
        }
        // Both bounds start from the current ones for the same reason, and the index scope tells a
        // problem in the first colour from one in the second.
        Color bounds[2] = {value.min, value.max};
        for (std::size_t i = 0; i < 2; ++i) {
            auto scope = ctx.Index(i);
            FieldCodec<Color>::Read(json[i], bounds[i], ctx);
        }
        value = MinMaxColor(bounds[0], bounds[1]);
    }
    static Json Write(const MinMaxColor& value) {
        if (value.min == value.max) {
            return FieldCodec<Color>::Write(value.min);
        }
        return Json::array(
            {FieldCodec<Color>::Write(value.min), FieldCodec<Color>::Write(value.max)});
    }
};

// The strings in these tables are the spelling content uses, so changing one breaks the files that
// contain it, while an enumerator can be renamed freely in the code. A new enumerator needs a row
// before content can name it.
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
struct EnumNames<ParticleSimulationSpace> {
    static constexpr std::pair<ParticleSimulationSpace, std::string_view> names[] = {
        {ParticleSimulationSpace::Local, "Local"},
        {ParticleSimulationSpace::World, "World"},
    };
};

template <>
struct EnumNames<ParticleShapeType> {
    static constexpr std::pair<ParticleShapeType, std::string_view> names[] = {
        {ParticleShapeType::Cone, "Cone"},
        {ParticleShapeType::Sphere, "Sphere"},
        {ParticleShapeType::Box, "Box"},
    };
};

template <>
struct EnumNames<GradientMode> {
    static constexpr std::pair<GradientMode, std::string_view> names[] = {
        {GradientMode::Blend, "Blend"},
        {GradientMode::Fixed, "Fixed"},
    };
};

// Property goes through the getter and setter, so the component's own rules apply to each value.
// Field, used for the plain structs further down, points at the member itself.
template <>
struct RecordFields<BoxCollider> {
    static constexpr auto fields =
        std::make_tuple(Property("center", &BoxCollider::Center, &BoxCollider::SetCenter),
                        Property("size", &BoxCollider::Size, &BoxCollider::SetSize),
                        Property("isTrigger", &BoxCollider::IsTrigger, &BoxCollider::SetIsTrigger));
};

// The ranges of "mass" and "maxAngularVelocity" are not part of this description;
// ValidateRigidbody tests them before these setters run.
template <>
struct RecordFields<Rigidbody> {
    static constexpr auto fields = std::make_tuple(
        Property("mass", &Rigidbody::Mass, &Rigidbody::SetMass),
        Property("useGravity", &Rigidbody::UseGravity, &Rigidbody::SetUseGravity),
        Property("isKinematic", &Rigidbody::IsKinematic, &Rigidbody::SetIsKinematic),
        Property("interpolate", &Rigidbody::Interpolate, &Rigidbody::SetInterpolate),
        Property("maxAngularVelocity", &Rigidbody::MaxAngularVelocity,
                 &Rigidbody::SetMaxAngularVelocity));
};

template <>
struct RecordFields<Light> {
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

template <>
struct RecordFields<GradientColorKey> {
    static constexpr auto fields = std::make_tuple(Field("color", &GradientColorKey::color),
                                                   Field("time", &GradientColorKey::time));
};

template <>
struct RecordFields<GradientAlphaKey> {
    static constexpr auto fields = std::make_tuple(Field("alpha", &GradientAlphaKey::alpha),
                                                   Field("time", &GradientAlphaKey::time));
};

// The two lists hold nested records, described just above, so a colour key is written as {"color":
// ..., "time": 0.5} inside "colorKeys".
template <>
struct RecordFields<Gradient> {
    static constexpr auto fields =
        std::make_tuple(Field("colorKeys", &Gradient::colorKeys),
                        Field("alphaKeys", &Gradient::alphaKeys), Field("mode", &Gradient::mode));
};

template <>
struct RecordFields<ParticleMainModule> {
    using M = ParticleMainModule;
    static constexpr auto fields = std::make_tuple(
        Field("duration", &M::duration), Field("looping", &M::looping),
        Field("startDelay", &M::startDelay), Field("startLifetime", &M::startLifetime),
        Field("startSpeed", &M::startSpeed), Field("startSize", &M::startSize),
        Field("startRotation", &M::startRotation), Field("startColor", &M::startColor),
        Field("gravityModifier", &M::gravityModifier),
        Field("simulationSpace", &M::simulationSpace), Field("maxParticles", &M::maxParticles),
        Field("playOnAwake", &M::playOnAwake), Field("useUnscaledTime", &M::useUnscaledTime));
};

template <>
struct RecordFields<ParticleBurst> {
    static constexpr auto fields = std::make_tuple(
        Field("time", &ParticleBurst::time), Field("count", &ParticleBurst::count),
        Field("cycles", &ParticleBurst::cycles), Field("interval", &ParticleBurst::interval));
};

template <>
struct RecordFields<ParticleEmissionModule> {
    static constexpr auto fields =
        std::make_tuple(Field("enabled", &ParticleEmissionModule::enabled),
                        Field("rateOverTime", &ParticleEmissionModule::rateOverTime),
                        Field("bursts", &ParticleEmissionModule::bursts));
};

template <>
struct RecordFields<ParticleShapeModule> {
    static constexpr auto fields = std::make_tuple(
        Field("enabled", &ParticleShapeModule::enabled),
        Field("shapeType", &ParticleShapeModule::shapeType),
        Field("angle", &ParticleShapeModule::angle), Field("radius", &ParticleShapeModule::radius),
        Field("boxSize", &ParticleShapeModule::boxSize));
};

template <>
struct RecordFields<ParticleColorOverLifetimeModule> {
    static constexpr auto fields =
        std::make_tuple(Field("enabled", &ParticleColorOverLifetimeModule::enabled),
                        Field("color", &ParticleColorOverLifetimeModule::color));
};

template <>
struct RecordFields<ParticleSizeOverLifetimeModule> {
    static constexpr auto fields =
        std::make_tuple(Field("enabled", &ParticleSizeOverLifetimeModule::enabled),
                        Field("size", &ParticleSizeOverLifetimeModule::size));
};

template <>
struct RecordFields<ParticleRotationOverLifetimeModule> {
    static constexpr auto fields = std::make_tuple(
        Field("enabled", &ParticleRotationOverLifetimeModule::enabled),
        Field("angularVelocity", &ParticleRotationOverLifetimeModule::angularVelocity));
};

template <>
struct RecordFields<ParticleRendererModule> {
    static constexpr auto fields =
        std::make_tuple(Field("material", &ParticleRendererModule::material),
                        Field("tint", &ParticleRendererModule::tint),
                        Field("sortingOrder", &ParticleRendererModule::sortingOrder));
};

// Each field is a struct with its own description above, so content nests one level per module, as
// in {"main": {"duration": 2}, "shape": {"angle": 15}}. CheckParticleMaterial looks up "renderer"
// and its "material" by the same names, so those keys have to change in both places.
template <>
struct RecordFields<ParticleSystemSettings> {
    using S = ParticleSystemSettings;
    static constexpr auto fields = std::make_tuple(
        Field("main", &S::main), Field("emission", &S::emission), Field("shape", &S::shape),
        Field("colorOverLifetime", &S::colorOverLifetime),
        Field("sizeOverLifetime", &S::sizeOverLifetime),
        Field("rotationOverLifetime", &S::rotationOverLifetime), Field("renderer", &S::renderer));
};

// The property is any string as far as this description goes; ValidateStates tests that it names a
// transform property.
template <>
struct RecordFields<AnimationCurveBinding> {
    static constexpr auto fields =
        std::make_tuple(Field("path", &AnimationCurveBinding::path),
                        Field("property", &AnimationCurveBinding::property),
                        Field("curve", &AnimationCurveBinding::curve));
};

namespace {

// --- primitive shapes ---------------------------------------------------------------------------

enum MeshParameter : unsigned {
    // One bit each, so that a shape's parameters are an OR of them: RoundedBox has 1 | 2 | 4,
    // which is 7. A new parameter needs its own bit, a row in kParameterKeys and a place in
    // MeshKey.
    kSize = 1u << 0,
    kRadius = 1u << 1,
    kSegments = 1u << 2,
    kBevel = 1u << 3,
    kHeight = 1u << 4,
    kWidth = 1u << 5,
    kDepth = 1u << 6,
    kSubdivisions = 1u << 7,
};

// The parameters mask decides which keys strict reading refuses for the shape, which values
// MeshParameters copies and range-checks, and which take part in the cache key.
struct ShapeEntry {
    PrimitiveShape shape;
    std::string_view name;
    unsigned parameters;
};

// The order is also the order of names in the "unknown mesh" message, and the first row is the
// fallback of EntryOf. A new shape needs a row here and a case in BuildMesh.
constexpr ShapeEntry kShapes[] = {
    {PrimitiveShape::Box, "Box", kSize},
    {PrimitiveShape::RoundedBox, "RoundedBox", kSize | kRadius | kSegments},
    {PrimitiveShape::BevelledBox, "BevelledBox", kSize | kBevel},
    {PrimitiveShape::Cylinder, "Cylinder", kRadius | kHeight | kSegments},
    {PrimitiveShape::Plane, "Plane", kWidth | kDepth | kSubdivisions},
    {PrimitiveShape::Wedge, "Wedge", kSize},
};

// Pairs each bit with its JSON key, so that strict reading can look for parameters that are
// present but would not be used.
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

// Meshes, materials and controllers are held by unique_ptr, so they stay at one address while the
// maps grow, which the raw pointers handed out depend on. The material properties are held by
// value; std::map keeps references to its elements valid across inserts, so MaterialFile can
// return one.
struct CacheState {
    std::map<MeshKey, std::unique_ptr<Mesh>> meshes;
    std::map<MaterialKey, std::unique_ptr<Material>> materials;
    // By the file the asset path resolves to, so a test or tool that moves the asset root
    // never sees another tree's file.
    std::map<std::filesystem::path, MaterialProperties> materialFiles;
    // By the canonical text of the "states" they were read from.
    std::map<std::string, std::unique_ptr<AnimatorController>, std::less<>> controllers;
};

// Created on first use, so it is ready whatever the order in which other static objects are set
// up.
CacheState& Cache() {
    static CacheState state;
    return state;
}

// A shape without a row counts as a Box, the same fallback BuildMesh ends with.
const ShapeEntry& EntryOf(PrimitiveShape shape) {
    for (const ShapeEntry& entry : kShapes) {
        if (entry.shape == shape) {
            return entry;
        }
    }
    return kShapes[0];
}

// Two Boxes of equal size share a key even if one has radius 0 and the other 5, because Box does
// not read the radius; two Cylinders with those radii do not. Floats are compared exactly, so
// sizes that differ in the last digit get separate meshes.
MeshKey KeyOf(const PrimitiveMeshParameters& p) {
    const unsigned used = EntryOf(p.shape).parameters;
    // decltype(value){} is zero of the argument's own type, so the int parameters stay int and the
    // floats stay float, as MeshKey declares them.
    const auto pick = [used](MeshParameter parameter, auto value) {
        return (used & parameter) != 0 ? value : decltype(value){};
    };
    // The order follows MeshKey. A parameter that BuildMesh uses but the key leaves out would let
    // two different meshes share one entry.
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

// Each case may pass on only what the shape's mask names. Anything else is zeroed in the key, and
// a cached mesh built with another value would then be returned.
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
    // Reached by a value that matches no case; a Box agrees with the mask EntryOf picks for it, so
    // the key still covers the size.
    return Primitives::Box(p.size);
}

// Covers each property SharedMaterial sets on a new Material, so equal keys mean interchangeable
// materials. A property added there belongs here too.
MaterialKey KeyOf(const MaterialProperties& m) {
    return {m.color.r,    m.color.g,    m.color.b, m.color.a,     m.emission.r, m.emission.g,
            m.emission.b, m.emission.a, m.lit,     m.transparent, m.fog};
}

// --- registration helpers ---------------------------------------------------------------------

// Checks values a described field would accept but the component would refuse.
using Validator = void (*)(const Json& json, ReadContext& ctx);

// Turns the type T into a plain function, because the registry adds components without knowing
// their C++ types.
template <typename T>
ComponentType::AddFunction Adder() {
    return [](GameObject& object) -> Component* { return object.AddComponent<T>(); };
}

// Whether T derives from Behaviour is settled at compile time and stored with the type. Template
// parsing refuses "enabled" when it does not, and BuildNode relies on the same flag before casting
// to Behaviour.
template <typename T>
void AddType(std::string name, ComponentType::ReadFunction read,
             ComponentType::CheckFunction check) {
    ComponentRegistry::Instance().Add(ComponentType(std::move(name), std::type_index(typeid(T)),
                                                    std::is_base_of_v<Behaviour, T>, Adder<T>(),
                                                    std::move(read), std::move(check)));
}

// A component read straight through its field description, after validate has had its say, so
// a setter never sees a value it would throw on.
template <typename T>
void AddDescribed(std::string name, Validator validate = nullptr) {
    AddType<T>(
        std::move(name),
        [validate](const Json& json, Component& component, ReadContext& ctx) {
            // Counts are compared, and not tested against zero, since the context may already hold
            // problems from other parts of the document.
            const int before = ctx.ProblemCount();
            if (validate != nullptr && json.is_object()) {
                validate(json, ctx);
            }
            // With a value refused by validate no setter is called at all, so the component keeps
            // the state it had.
            if (ctx.ProblemCount() == before) {
                ReadRecord(json, static_cast<T&>(component), ctx, {"type", "enabled"});
            }
        },
        [validate](const Json& json, ReadContext& ctx) {
            // Both checks run whatever the first one finds, so where problems are collected, wrong
            // shapes and values out of range come up in one pass. No component is involved.
            CheckRecord<T>(json, ctx, {"type", "enabled"});
            if (validate != nullptr && json.is_object()) {
                validate(json, ctx);
            }
        });
}

// A number at key that must satisfy ok; other shapes are the field reader's to report.
template <typename Ok>
void RequireNumber(const Json& json, std::string_view key, Ok ok, std::string_view message,
                   ReadContext& ctx) {
    // A missing key passes, which leaves the component's own value: {"mass": 0} is refused, while
    // an entry without "mass" is fine. A string under the key also passes here.
    const auto it = json.find(std::string(key));
    if (it != json.end() && it->is_number() && !ok(it->get<double>())) {
        auto scope = ctx.Key(key);
        ctx.Problem(message);
    }
}

// The two limits differ at zero: a mass of 0 is refused, but a maxAngularVelocity of 0 is
// accepted.
void ValidateRigidbody(const Json& json, ReadContext& ctx) {
    RequireNumber(
        json, "mass", [](double v) { return v > 0.0; }, "expected a mass above zero", ctx);
    RequireNumber(
        json, "maxAngularVelocity", [](double v) { return v >= 0.0; },
        "expected a limit of zero or more", ctx);
}

// --- MeshRenderer -----------------------------------------------------------------------------

// Everything a MeshRenderer entry may hold; the mesh and material are resolved from it.
struct MeshRendererContent {
    std::string mesh;
    // The values from here to subdivisions are only placeholders. MeshParameters copies one when
    // its key is in the JSON and otherwise keeps the shape's default, so a cylinder without
    // "radius" gets 0.5 and not the 0 written here.
    Vector3 size{1.0f};
    float radius = 0.0f;
    int segments = 0;
    float bevel = 0.0f;
    float height = 0.0f;
    float width = 0.0f;
    float depth = 0.0f;
    int subdivisions = 0;
    AssetRef<MaterialAsset> material;
    // From here to fog a value counts only when its key is present, which Overridden tests. The
    // two shadow flags are different: they are applied as they stand, so leaving them out means
    // true.
    Color color = Color::White();
    Color emission = Color::Black();
    bool lit = true;
    bool transparent = false;
    bool fog = true;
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

// The same keys that Overridden applies. One missing from this list would have no effect when it
// stands alone without a material file, because ReadMeshRenderer makes an inline material only if
// it finds one of these.
constexpr std::string_view kInlineMaterialKeys[] = {"color", "emission", "lit", "transparent",
                                                    "fog"};

bool Has(const Json& json, std::string_view key) {
    return json.contains(std::string(key));
}

// The key scope lasts for this one report, so the context's path is back to the caller's when it
// returns.
void ProblemAt(std::string_view key, std::string_view message, ReadContext& ctx) {
    auto scope = ctx.Key(key);
    ctx.Problem(message);
}

// The mesh the entry asks for, or nullopt when it names none or is wrong (then reported).
std::optional<PrimitiveMeshParameters> MeshParameters(const Json& json,
                                                      const MeshRendererContent& content,
                                                      ReadContext& ctx) {
    const auto meshIt = json.find("mesh");
    if (meshIt == json.end()) {
        // Outside strict reading stray parameters are simply ignored, and the entry counts as
        // having no mesh.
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
    // The search uses the string already read into content, and entry points into the constant
    // table, so it stays valid for the rest of the function.
    const ShapeEntry* entry = nullptr;
    for (const ShapeEntry& shape : kShapes) {
        if (shape.name == content.mesh) {
            entry = &shape;
        }
    }
    if (entry == nullptr) {
        std::string names;
        // Built from the table so that the message follows it. The separator is empty before the
        // first name, " or " before the last and a comma elsewhere: Box, RoundedBox, BevelledBox,
        // Cylinder, Plane or Wedge.
        for (std::size_t i = 0; i < std::size(kShapes); ++i) {
            names += i == 0 ? "" : (i + 1 == std::size(kShapes) ? " or " : ", ");
            names += kShapes[i].name;
        }
        ProblemAt("mesh", "unknown mesh \"" + content.mesh + "\" (expected " + names + ")", ctx);
        return std::nullopt;
    }
    // A Wedge with a "radius" is reported here, as its mask holds only kSize. Other modes drop the
    // value, since given() below tests the mask too.
    if (ctx.Strict()) {
        for (const auto& [parameter, key] : kParameterKeys) {
            if ((entry->parameters & parameter) == 0 && Has(json, key)) {
                ProblemAt(key,
                          std::string(entry->name) + " meshes have no \"" + std::string(key) + "\"",
                          ctx);
            }
        }
    }

    PrimitiveMeshParameters p = PrimitiveMeshParameters::Defaults(entry->shape);
    // Counted from here, so only the value checks below can turn the result into nullopt.
    // ReadMeshRenderer keeps its own count from before the read and so still stops at the strict
    // reports above.
    const int before = ctx.ProblemCount();
    // A parameter is copied and tested only if the shape reads it and the JSON holds it. A
    // cylinder without "segments" thus keeps its 24 untested.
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
        // Zero is a usable radius for a rounded box, where it means no rounding, but a cylinder
        // would have no width.
        p.radius = content.radius;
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
        // A cylinder's outline needs three sides to enclose an area; a rounded box can do with one
        // segment.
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
    // The result is decided only after the last parameter, so where problems are collected a
    // cylinder with "height": 0 and "segments": 2 gets both reports at once.
    if (ctx.ProblemCount() != before) {
        return std::nullopt;
    }
    return p;
}

// The presence of a key counts, not its value: "lit": true alone asks for an inline material
// although it equals the default.
bool HasInlineMaterial(const Json& json) {
    return std::any_of(std::begin(kInlineMaterialKeys), std::end(kInlineMaterialKeys),
                       [&](std::string_view key) { return Has(json, key); });
}

// The inline keys given override the base, which is the file's or the defaults.
MaterialProperties Overridden(MaterialProperties base, const Json& json,
                              const MeshRendererContent& content) {
    // The JSON is asked and not content, because content.color is white both when the file says
    // white and when it says nothing. With a red material file and only "fog": false inline, the
    // result stays red and loses the fog.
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

// Fills a live renderer in stages: read the entry, work out the mesh parameters, stop on problems,
// then fetch mesh and material from the cache. An entry that names no mesh leaves the renderer's
// present one alone.
void ReadMeshRenderer(const Json& json, Component& component, ReadContext& ctx) {
    if (!json.is_object()) {
        ctx.Problem("expected an object");
        return;
    }
    const int before = ctx.ProblemCount();
    MeshRendererContent content;
    ReadRecord(json, content, ctx, {"type", "enabled"});
    const std::optional<PrimitiveMeshParameters> mesh = MeshParameters(json, content, ctx);
    // Stops before the renderer is touched. Past this point an empty mesh can only mean that none
    // was asked for, since a wrong one has added a problem.
    if (ctx.ProblemCount() != before) {
        return;
    }
    auto& renderer = static_cast<MeshRenderer&>(component);
    if (mesh) {
        renderer.SetSharedMesh(WorldContentCache::PrimitiveMesh(*mesh));
    }
    if (!content.material.Empty()) {
        // An AssetError from loading the file does not know which content entry asked for it, so
        // it is caught and reported again under this entry's "material".
        try {
            // This refers to the cached properties. Overridden takes its base by value, so inline
            // keys change a copy and other users of the file are not affected.
            const MaterialProperties& file =
                WorldContentCache::MaterialFile(content.material.Path());
            renderer.SetSharedMaterial(
                WorldContentCache::SharedMaterial(Overridden(file, json, content)));
        } catch (const AssetError& e) {
            ProblemAt("material", e.what(), ctx);
            return;
        }
    } else if (HasInlineMaterial(json)) {
        // Without a file the inline keys start from default properties. With neither file nor
        // inline keys, no material is set at all.
        renderer.SetSharedMaterial(
            WorldContentCache::SharedMaterial(Overridden(MaterialProperties{}, json, content)));
    }
    renderer.SetCastShadows(content.castShadows);
    renderer.SetReceiveShadows(content.receiveShadows);
}

// Goes through the same reading and mesh checks as ReadMeshRenderer but stops short of the cache,
// so checking creates no mesh or material. The parameters returned are dropped, as only the
// reports matter.
void CheckMeshRenderer(const Json& json, ReadContext& ctx) {
    if (!json.is_object()) {
        ctx.Problem("expected an object");
        return;
    }
    MeshRendererContent content;
    ReadRecord(json, content, ctx, {"type", "enabled"});
    MeshParameters(json, content, ctx);
}

// --- ParticleSystem ---------------------------------------------------------------------------

// The renderer's material is a plain string in the settings; it is still an asset path.
void CheckParticleMaterial(const Json& json, ReadContext& ctx) {
    // A missing renderer or material is allowed, and one of the wrong shape is the field reader's
    // to report, so both tests return quietly.
    const auto renderer = json.find("renderer");
    if (renderer == json.end() || !renderer->is_object()) {
        return;
    }
    const auto material = renderer->find("material");
    if (material == renderer->end() || !material->is_string()) {
        return;
    }
    auto rendererScope = ctx.Key("renderer");
    auto materialScope = ctx.Key("material");
    // Only the reports are wanted; the string itself is already in the settings, so what is read
    // here is dropped.
    std::string path;
    record_detail::ReadAssetPath(*material, path, MaterialAsset::StaticType(), ctx);
}

void ReadParticleSystem(const Json& json, Component& component, ReadContext& ctx) {
    const int before = ctx.ProblemCount();
    // Starts from a copy of the component's settings, so a field the JSON leaves out keeps its
    // current value. If anything is reported, the copy is thrown away and the live settings are
    // never half changed.
    ParticleSystemSettings settings = static_cast<ParticleSystem&>(component).Settings();
    ReadRecord(json, settings, ctx, {"type", "enabled"});
    if (json.is_object()) {
        CheckParticleMaterial(json, ctx);
    }
    if (ctx.ProblemCount() == before) {
        static_cast<ParticleSystem&>(component).Settings() = std::move(settings);
    }
}

// Needs no component, as CheckRecord works from the description of ParticleSystemSettings alone.
// The material check is repeated because that description sees only a string.
void CheckParticleSystem(const Json& json, ReadContext& ctx) {
    CheckRecord<ParticleSystemSettings>(json, ctx, {"type", "enabled"});
    if (json.is_object()) {
        CheckParticleMaterial(json, ctx);
    }
}

// --- Animator ---------------------------------------------------------------------------------

// Keys of one transform, [time, x, y, z] each, joined by straight lines.
struct AnimatorTrackContent {
    std::string path;
    // In each Vector4 x is the time and y, z, w are the three values. [[0, 0, 0, 0], [2, 4, 0, 0]]
    // under "position" moves the object along x from 0 to 4 between times 0 and 2. Rotation keys
    // hold Euler angles, as BuildClip binds them to localEulerAngles.
    std::vector<Vector4> position;
    std::vector<Vector4> rotation;
    std::vector<Vector4> scale;

    static constexpr auto Fields() {
        using T = AnimatorTrackContent;
        return std::make_tuple(Field("path", &T::path), Field("position", &T::position),
                               Field("rotation", &T::rotation), Field("scale", &T::scale));
    }
};

// Tracks are the short form and curves the full one. A state may use both, and BuildClip puts them
// into one list.
struct AnimatorStateContent {
    std::string name;
    // Below zero: not given, the last key's time.
    float length = -1.0f;
    bool loop = false;
    std::vector<AnimatorTrackContent> tracks;
    std::vector<AnimationCurveBinding> curves;

    static constexpr auto Fields() {
        using S = AnimatorStateContent;
        return std::make_tuple(Field("name", &S::name), Field("length", &S::length),
                               Field("loop", &S::loop), Field("tracks", &S::tracks),
                               Field("curves", &S::curves));
    }
};

struct AnimatorContent {
    float speed = 1.0f;
    bool useUnscaledTime = false;
    std::vector<AnimatorStateContent> states;

    static constexpr auto Fields() {
        using A = AnimatorContent;
        return std::make_tuple(Field("speed", &A::speed),
                               Field("useUnscaledTime", &A::useUnscaledTime),
                               Field("states", &A::states));
    }
};

// Reports what the controller could not be built from; the JSON is the "states" array.
void ValidateStates(const Json& statesJson, const std::vector<AnimatorStateContent>& states,
                    ReadContext& ctx) {
    // The loops below use one index for both the JSON and the parsed states, so the two have to be
    // equally long.
    if (!statesJson.is_array() || statesJson.size() != states.size()) {
        return;  // reported by the field reader
    }
    auto statesScope = ctx.Key("states");
    for (std::size_t i = 0; i < states.size(); ++i) {
        auto stateScope = ctx.Index(i);
        const AnimatorStateContent& state = states[i];
        // Such an element has only default content, and its empty name would otherwise bring a
        // misleading report about a missing name.
        if (!statesJson[i].is_object()) {
            continue;
        }
        if (state.name.empty()) {
            ProblemAt("name", "expected the state's name", ctx);
        }
        // Names become keys of the controller's states and so have to differ. Comparing only with
        // earlier states puts the report on the later one, and the break keeps it to one report
        // when three states share a name.
        for (std::size_t j = 0; j < i; ++j) {
            if (!state.name.empty() && states[j].name == state.name) {
                ProblemAt("name", "a second state \"" + state.name + "\"", ctx);
                break;
            }
        }
        // An Empty state without tracks or curves is let through, and ReadAnimator then leaves it
        // out of the controller.
        if (state.name == Animator::kEmptyState &&
            (!state.tracks.empty() || !state.curves.empty())) {
            ProblemAt("name", "the Empty state is built in and plays nothing", ctx);
        }
        // A negative length stands for "not given" in the parsed state, so it is an error only
        // when the file itself contains the key.
        if (Has(statesJson[i], "length") && state.length < 0.0f) {
            ProblemAt("length", "expected a length of zero or more", ctx);
        }
        if (statesJson[i].contains("curves") && statesJson[i]["curves"].is_array()) {
            auto curvesScope = ctx.Key("curves");
            for (std::size_t c = 0; c < state.curves.size(); ++c) {
                auto curveScope = ctx.Index(c);
                const std::string& property = state.curves[c].property;
                // A curve without a "property" key is passed over, so its default string is not
                // reported as an unknown name.
                if (statesJson[i]["curves"][c].contains("property") &&
                    !ParseTransformProperty(property)) {
                    ProblemAt("property",
                              "unknown transform property \"" + property +
                                  "\" (expected localPosition, localEulerAngles or localScale "
                                  "with .x, .y or .z)",
                              ctx);
                }
            }
        }
        if (statesJson[i].contains("tracks") && statesJson[i]["tracks"].is_array()) {
            auto tracksScope = ctx.Key("tracks");
            for (std::size_t t = 0; t < state.tracks.size(); ++t) {
                auto trackScope = ctx.Index(t);
                const AnimatorTrackContent& track = state.tracks[t];
                // Pairs each channel with its JSON key, so one loop can check all three and still
                // name the right one.
                const std::pair<std::string_view, const std::vector<Vector4>*> channels[] = {
                    {"position", &track.position},
                    {"rotation", &track.rotation},
                    {"scale", &track.scale}};
                for (const auto& [key, keys] : channels) {
                    // Starts at the second key, so a channel with one key or none passes. Times
                    // have to rise strictly because AddTrackCurves divides by their difference: 0,
                    // 1, 1 would divide by zero. Written as not-greater, the test also catches a
                    // NaN, and the break limits a channel to one report.
                    for (std::size_t k = 1; k < keys->size(); ++k) {
                        if (!((*keys)[k].x > (*keys)[k - 1].x)) {
                            auto keyScope = ctx.Key(key);
                            auto indexScope = ctx.Index(k);
                            ctx.Problem("expected key times to increase");
                            break;
                        }
                    }
                }
            }
        }
    }
}

// One curve per axis through the keys, straight between them: each key's tangents are the
// slopes of the segments on either side.
void AddTrackCurves(const std::string& path, const std::vector<Vector4>& keys,
                    std::string_view property, std::vector<AnimationCurveBinding>& out) {
    // A channel without keys adds no curves, so the clip does not drive that part of the
    // transform.
    if (keys.empty()) {
        return;
    }
    static constexpr const char* kAxes[] = {".x", ".y", ".z"};
    for (int axis = 0; axis < 3; ++axis) {
        std::vector<Keyframe> frames(keys.size());
        for (std::size_t k = 0; k < keys.size(); ++k) {
            frames[k].time = keys[k].x;
            // Component 0 is the time, so axes 0, 1 and 2 are read from components 1, 2 and 3.
            frames[k].value = keys[k][axis + 1];
        }
        // Values 0, 4, 3 at times 0, 2, 3 have slopes 2 and -1, so the middle key arrives with 2
        // and leaves with -1, a sharp corner. The outer tangents of the first and last key stay at
        // Keyframe's default, as do both tangents of a single key. ValidateStates has made sure
        // that no time difference is zero.
        for (std::size_t k = 0; k + 1 < frames.size(); ++k) {
            const float slope =
                (frames[k + 1].value - frames[k].value) / (frames[k + 1].time - frames[k].time);
            frames[k].outTangent = slope;
            frames[k + 1].inTangent = slope;
        }
        out.push_back(AnimationCurveBinding{path, std::string(property) + kAxes[axis],
                                            AnimationCurve(std::move(frames))});
    }
}

AnimationClip BuildClip(const AnimatorStateContent& state) {
    AnimationClip clip;
    clip.name = state.name;
    clip.loop = state.loop;
    // The curves given in full come first, and each channel of each track that has keys then
    // appends three more.
    clip.curves = state.curves;
    for (const AnimatorTrackContent& track : state.tracks) {
        AddTrackCurves(track.path, track.position, "localPosition", clip.curves);
        AddTrackCurves(track.path, track.rotation, "localEulerAngles", clip.curves);
        AddTrackCurves(track.path, track.scale, "localScale", clip.curves);
    }
    // A length of 0 counts as given; only the negative default leads to the search below.
    if (state.length >= 0.0f) {
        clip.length = state.length;
    } else {
        // Takes the latest of the curves' last keys: curves ending at 1.5 and 2 give a length of
        // 2. The flag lets the first time in as it is, so an end time below zero is not hidden by
        // the starting 0. A clip without keys gets length 1.
        float last = 0.0f;
        bool anyKey = false;
        for (const AnimationCurveBinding& binding : clip.curves) {
            if (!binding.curve.Keys().empty()) {
                last = anyKey ? std::max(last, binding.curve.Keys().back().time)
                              : binding.curve.Keys().back().time;
                anyKey = true;
            }
        }
        clip.length = anyKey ? last : 1.0f;
    }
    return clip;
}

void ReadAnimator(const Json& json, Component& component, ReadContext& ctx) {
    if (!json.is_object()) {
        ctx.Problem("expected an object");
        return;
    }
    const int before = ctx.ProblemCount();
    AnimatorContent content;
    ReadRecord(json, content, ctx, {"type", "enabled"});
    const auto statesIt = json.find("states");
    if (statesIt != json.end()) {
        ValidateStates(*statesIt, content.states, ctx);
    }
    // Tested before the animator is touched, and before BuildClip, which depends on the key times
    // checked by ValidateStates.
    if (ctx.ProblemCount() != before) {
        return;
    }
    auto& animator = static_cast<Animator&>(component);
    // Speed and time source are set on the animator and not on the controller, so animators that
    // share a controller can still run at different speeds.
    animator.SetSpeed(content.speed);
    animator.SetUseUnscaledTime(content.useUnscaledTime);
    // Without "states" the animator keeps the controller it has. An empty "states" array is
    // something else: it gets a controller with no states.
    if (statesIt == json.end()) {
        return;
    }
    // Equal "states" give equal controllers, so instances of a template share theirs.
    auto& controllers = Cache().controllers;
    // The text is compared and not the clips, so states that mean the same but are written
    // differently, such as 1 and 1.0, get separate controllers.
    const std::string key = statesIt->dump();
    auto it = controllers.find(key);
    if (it == controllers.end()) {
        auto controller = std::make_unique<AnimatorController>();
        // The name comes from the object that asked first, and later animators with the same
        // states share the controller under that name. It must not be used to tell which object a
        // controller belongs to.
        controller->name = animator.GetGameObject().Name();
        for (const AnimatorStateContent& state : content.states) {
            if (state.name != Animator::kEmptyState) {
                controller->states.emplace(state.name, BuildClip(state));
            }
        }
        it = controllers.emplace(key, std::move(controller)).first;
    }
    const AnimatorController* shared = it->second.get();
    animator.SetController(shared);
}

// Runs the checks of ReadAnimator without building clips or adding to the cache.
void CheckAnimator(const Json& json, ReadContext& ctx) {
    if (!json.is_object()) {
        ctx.Problem("expected an object");
        return;
    }
    AnimatorContent content;
    ReadRecord(json, content, ctx, {"type", "enabled"});
    if (const auto it = json.find("states"); it != json.end()) {
        ValidateStates(*it, content.states, ctx);
    }
}

}  // namespace

// --- public -----------------------------------------------------------------------------------

PrimitiveMeshParameters PrimitiveMeshParameters::Defaults(PrimitiveShape shape) {
    // MeshParameters does not range-check a value the content leaves out, so the defaults have to
    // be buildable by themselves. A cylinder needs a radius above zero and at least three
    // segments, which is why it gets values of its own.
    PrimitiveMeshParameters p;
    p.shape = shape;
    if (shape == PrimitiveShape::Cylinder) {
        p.radius = 0.5f;
        p.segments = 24;
    }
    return p;
}

// The mesh belongs to the cache and is shared by all who ask with the same key, so a change made
// through the pointer shows up for each of them.
Mesh* WorldContentCache::PrimitiveMesh(const PrimitiveMeshParameters& parameters) {
    auto& meshes = Cache().meshes;
    const MeshKey key = KeyOf(parameters);
    const auto it = meshes.find(key);
    if (it != meshes.end()) {
        return it->second.get();
    }
    // BuildMesh finishes before anything is inserted, so if it throws, no empty entry is left
    // behind.
    return meshes.emplace(key, BuildMesh(parameters)).first->second.get();
}

Material* WorldContentCache::SharedMaterial(const MaterialProperties& properties) {
    auto& materials = Cache().materials;
    const MaterialKey key = KeyOf(properties);
    const auto it = materials.find(key);
    if (it != materials.end()) {
        return it->second.get();
    }
    // The name shows only the colour, so materials that differ just in emission or fog share a
    // name; the key is what keeps them apart.
    auto material = std::make_unique<Material>("#" + properties.color.ToHex(), properties.color);
    material->SetEmissionColor(properties.emission);
    material->SetLit(properties.lit);
    material->SetTransparent(properties.transparent);
    material->SetFog(properties.fog);
    // Inserted only once it is fully set up. As with meshes, the pointer is shared, and a change
    // to the material reaches each renderer that uses it.
    return materials.emplace(key, std::move(material)).first->second.get();
}

const MaterialProperties& WorldContentCache::MaterialFile(const std::string& path) {
    AssetDatabase& database = AssetDatabase::Instance();
    auto& files = Cache().materialFiles;
    const std::filesystem::path file = database.ResolvePath(path);
    const auto it = files.find(file);
    if (it != files.end()) {
        return it->second;
    }
    // If the load throws, nothing has been cached yet, and a later call tries again.
    auto* asset = database.LoadAssetNow<MaterialAsset>(path);
    // The values are copied because the asset must not be used after UnloadAsset below.
    MaterialProperties properties;
    properties.color = asset->Data().baseColor;
    properties.emission = asset->Data().emission;
    properties.lit = asset->Data().lit;
    properties.transparent = asset->Data().transparent;
    // The properties are all this cache needs, so the asset itself is not kept loaded.
    database.UnloadAsset(asset);
    // The reference stays valid while other files are added, and until Clear.
    return files.emplace(file, properties).first->second;
}

// This and the two counts below rise with each distinct key and not with each request, so they
// show whether equal content is really being shared.
std::size_t WorldContentCache::MeshCount() {
    return Cache().meshes.size();
}

std::size_t WorldContentCache::MaterialCount() {
    return Cache().materials.size();
}

std::size_t WorldContentCache::ControllerCount() {
    return Cache().controllers.size();
}

void WorldContentCache::Clear() {
    // Replacing the state destroys each cached mesh, material and controller. Components that
    // still hold such pointers have to be gone or be given new ones before they are used again.
    // Material files are forgotten too, so the next request loads them afresh.
    Cache() = CacheState{};
}

// The names are the "type" strings of component entries. MeshRenderer, ParticleSystem and Animator
// bring their own functions because their JSON has to be resolved or checked beyond a plain field
// list. Of the described ones only Rigidbody needs a validator.
void RegisterWorldContentTypes() {
    AddType<MeshRenderer>("MeshRenderer", &ReadMeshRenderer, &CheckMeshRenderer);
    AddDescribed<BoxCollider>("BoxCollider");
    AddDescribed<Rigidbody>("Rigidbody", &ValidateRigidbody);
    AddDescribed<Light>("Light");
    AddDescribed<Camera>("Camera");
    AddDescribed<RenderEnvironment>("RenderEnvironment");
    AddType<ParticleSystem>("ParticleSystem", &ReadParticleSystem, &CheckParticleSystem);
    AddType<Animator>("Animator", &ReadAnimator, &CheckAnimator);
}

}  // namespace engine
