/*
 * Ties particle system settings to their JSON form and registers the component type with its
 * reader and its checker. Codecs handle values with two spellings, name tables handle enums, and
 * field tables describe each record, from gradient keys up to the whole settings object. The
 * reader and the checker both walk that top record, then test the renderer's material as an asset
 * path. The specialisations stand ahead of the functions that use them, because C++ requires an
 * explicit specialisation to be declared before anything would instantiate the general template.
 */
#include "engine/particles/ParticleContentTypes.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

#include "engine/assets/ContentTypeHelpers.h"
#include "engine/assets/MaterialAsset.h"
#include "engine/assets/Record.h"
#include "engine/particles/Gradient.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/ParticleSystemSettings.h"

namespace engine {

// A constant as a plain number, a range as [min, max].
template <>
struct FieldCodec<MinMaxFloat> {
    // Any other shape is reported as a problem and leaves value as it was. The array goes into a
    // local buffer first, so value changes only when ReadFloats succeeds.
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
        // Equal bounds collapse to one number: 2 and 2 are written as 2, while 1 and 3 become [1,
        // 3]. A file that spelled out [2, 2] therefore comes back in the shorter form.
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
    static void Read(const Json& json, MinMaxColor& value, ReadContext& ctx) {
        // Every array is taken as a range, so a colour cannot be given as a list of numbers: [1,
        // 0, 0, 1] has four elements and ends in the problem below. Everything else is left to the
        // plain colour codec to judge.
        if (!json.is_array()) {
            Color constant = value.min;
            FieldCodec<Color>::Read(json, constant, ctx);
            value = MinMaxColor(constant);
            return;
        }
        if (json.size() != 2) {
            ctx.Problem("expected a colour or [min, max] colours");
            return;
        }
        // Starting from the present bounds means that whatever the colour codec leaves untouched
        // keeps its earlier value.
        Color bounds[2] = {value.min, value.max};
        for (std::size_t i = 0; i < 2; ++i) {
            // Held in a named variable so that it lasts until the colour at this index has been
            // read.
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

// The strings are the spelling used in content, kept apart from the enumerators; changing one
// changes what files have to say.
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

// Each entry pairs a JSON key with the member it fills, so a member can be renamed in C++ without
// touching content as long as the string stays. An alpha given inside this colour has no effect on
// the gradient, since Gradient::Evaluate takes alpha from alphaKeys.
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

// The dimensions are listed whatever shapeType says, so an entry can hold an angle and a boxSize
// side by side.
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

// CheckParticleMaterial looks up "material" by the same literal, so the two must change together.
template <>
struct RecordFields<ParticleRendererModule> {
    static constexpr auto fields =
        std::make_tuple(Field("material", &ParticleRendererModule::material),
                        Field("tint", &ParticleRendererModule::tint),
                        Field("sortingOrder", &ParticleRendererModule::sortingOrder));
};

// The top of the tree: each field here is a module with its own table above. The "renderer" key is
// also spelled out in CheckParticleMaterial.
template <>
struct RecordFields<ParticleSystemSettings> {
    using S = ParticleSystemSettings;
    static constexpr auto fields = std::make_tuple(
        Field("main", &S::main), Field("emission", &S::emission), Field("shape", &S::shape),
        Field("colorOverLifetime", &S::colorOverLifetime),
        Field("sizeOverLifetime", &S::sizeOverLifetime),
        Field("rotationOverLifetime", &S::rotationOverLifetime), Field("renderer", &S::renderer));
};

namespace {

// The renderer's material is a plain string in the settings; it is still an asset path.
void CheckParticleMaterial(const Json& json, ReadContext& ctx) {
    // A missing or wrongly typed entry is passed over here, since both callers have already run
    // the settings record over the same JSON.
    const auto renderer = json.find("renderer");
    if (renderer == json.end() || !renderer->is_object()) {
        return;
    }
    const auto material = renderer->find("material");
    if (material == renderer->end() || !material->is_string()) {
        return;
    }
    // Declared outer key first, so the two nest as renderer, then material, and unwind in reverse
    // on return.
    auto rendererScope = ctx.Key("renderer");
    auto materialScope = ctx.Key("material");
    // The path read is thrown away; this call is made for the problems it may report, and the
    // settings keep the string taken by the record.
    std::string path;
    record_detail::ReadAssetPath(*material, path, MaterialAsset::StaticType(), ctx);
}

// Works on a copy and commits all or nothing: one problem anywhere in the entry, the material path
// included, leaves the component with the settings it had.
void ReadParticleSystem(const Json& json, Component& component, ReadContext& ctx) {
    // The context may arrive with problems from elsewhere, so the test is for change, not for
    // zero: 3 before and 3 after commits, 3 before and 4 after discards.
    const int before = ctx.ProblemCount();
    ParticleSystemSettings settings = static_cast<ParticleSystem&>(component).Settings();
    // "type" and "enabled" have no field in ParticleSystemSettings, so they are passed by name.
    // CheckParticleSystem passes the same pair, and the lists must stay equal for both to judge an
    // entry alike.
    ReadRecord(json, settings, ctx, {"type", "enabled"});
    if (json.is_object()) {
        CheckParticleMaterial(json, ctx);
    }
    if (ctx.ProblemCount() == before) {
        auto& system = static_cast<ParticleSystem&>(component);
        system.Settings() = std::move(settings);
        // At load, so the effect's first bursts during play find their room ready.
        system.ReserveParticles();
    }
}

// The counterpart of ReadParticleSystem for when there is no component to fill: the same record
// and the same material test, with problems in ctx as the sole result.
void CheckParticleSystem(const Json& json, ReadContext& ctx) {
    CheckRecord<ParticleSystemSettings>(json, ctx, {"type", "enabled"});
    if (json.is_object()) {
        CheckParticleMaterial(json, ctx);
    }
}

}  // namespace

// The reader and the checker are local to this source file, so the rest of the program reaches
// them through this registration. It has to run before content naming "ParticleSystem" is looked
// up.
void RegisterParticleContentTypes() {
    AddType<ParticleSystem>("ParticleSystem", &ReadParticleSystem, &CheckParticleSystem);
}

}  // namespace engine
