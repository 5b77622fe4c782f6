/*
 * Turns the JSON of an Animator component into a configured Animator, or only checks it. Both
 * paths fill the content structs through ReadRecord and hand the "states" array to ValidateStates;
 * the reading path then leaves the component untouched if new problems were reported. Otherwise
 * each state except Empty becomes an AnimationClip, with tracks expanded into one curve per axis.
 * The finished controller goes into a process-wide map, which later reads with the same "states"
 * text search before building anything.
 */
#include "engine/animation/AnimationContentTypes.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/assets/ContentTypeHelpers.h"
#include "engine/assets/Record.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/MathTypes.h"

namespace engine {

template <>
struct RecordFields<AnimationCurveBinding> {
    static constexpr auto fields =
        std::make_tuple(Field("path", &AnimationCurveBinding::path),
                        Field("property", &AnimationCurveBinding::property),
                        Field("curve", &AnimationCurveBinding::curve));
};

namespace {

using ControllerMap = std::map<std::string, std::unique_ptr<AnimatorController>, std::less<>>;

// By the canonical text of the "states" they were read from.
ControllerMap& Controllers() {
    // Local to the function, so it is constructed on the first call and not during static
    // initialization. Animators keep raw pointers to the controllers, which stay put as the map
    // grows.
    static ControllerMap controllers;
    return controllers;
}

// --- Animator ---------------------------------------------------------------------------------

// Keys of one transform, [time, x, y, z] each, joined by straight lines.
struct AnimatorTrackContent {
    std::string path;
    std::vector<Vector4> position;
    std::vector<Vector4> rotation;
    std::vector<Vector4> scale;

    static constexpr auto Fields() {
        using T = AnimatorTrackContent;
        return std::make_tuple(Field("path", &T::path), Field("position", &T::position),
                               Field("rotation", &T::rotation), Field("scale", &T::scale));
    }
};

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
    // The checks below index the JSON and the parsed list side by side, so the two must line up
    // element for element.
    if (!statesJson.is_array() || statesJson.size() != states.size()) {
        return;  // reported by the field reader
    }
    auto statesScope = ctx.Key("states");
    for (std::size_t i = 0; i < states.size(); ++i) {
        auto stateScope = ctx.Index(i);
        const AnimatorStateContent& state = states[i];
        if (!statesJson[i].is_object()) {
            continue;
        }
        if (state.name.empty()) {
            ProblemAt("name", "expected the state's name", ctx);
        }
        // Only earlier states are compared, so of two equal names the later one is reported, and
        // the break limits it to one report.
        for (std::size_t j = 0; j < i; ++j) {
            if (!state.name.empty() && states[j].name == state.name) {
                ProblemAt("name", "a second state \"" + state.name + "\"", ctx);
                break;
            }
        }
        // An Empty state without tracks or curves passes, and ReadAnimator then leaves it out of
        // the controller.
        if (state.name == Animator::kEmptyState &&
            (!state.tracks.empty() || !state.curves.empty())) {
            ProblemAt("name", "the Empty state is built in and plays nothing", ctx);
        }
        // The default of -1 is negative too, so the JSON is asked whether a length was really
        // given.
        if (Has(statesJson[i], "length") && state.length < 0.0f) {
            ProblemAt("length", "expected a length of zero or more", ctx);
        }
        if (statesJson[i].contains("curves") && statesJson[i]["curves"].is_array()) {
            auto curvesScope = ctx.Key("curves");
            for (std::size_t c = 0; c < state.curves.size(); ++c) {
                auto curveScope = ctx.Index(c);
                const std::string& property = state.curves[c].property;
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
                const std::pair<std::string_view, const std::vector<Vector4>*> channels[] = {
                    {"position", &track.position},
                    {"rotation", &track.rotation},
                    {"scale", &track.scale}};
                for (const auto& [key, keys] : channels) {
                    for (std::size_t k = 1; k < keys->size(); ++k) {
                        // Times must increase strictly because AddTrackCurves divides by the
                        // difference between neighbours. The negated comparison also catches NaN,
                        // which a plain <= test would let through.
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
    // A channel without keys adds no curves, so the clip does not drive it through this track.
    if (keys.empty()) {
        return;
    }
    static constexpr const char* kAxes[] = {".x", ".y", ".z"};
    for (int axis = 0; axis < 3; ++axis) {
        std::vector<Keyframe> frames(keys.size());
        for (std::size_t k = 0; k < keys.size(); ++k) {
            frames[k].time = keys[k].x;
            // Component 0 of a key is its time, so axes 0, 1 and 2 read components 1, 2 and 3.
            frames[k].value = keys[k][axis + 1];
        }
        // Keys at times 0, 2 and 3 with values 0, 4 and 1 give slopes 2 and -3, so the middle key
        // gets inTangent 2 and outTangent -3. The first key's inTangent and the last key's
        // outTangent keep their Keyframe defaults, as do both tangents of a single key.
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

// Curves given directly come first and those made from tracks follow. If both drive the same
// channel of the same path, the track wins, because Animator::Sample lets a later curve overwrite
// an earlier one.
AnimationClip BuildClip(const AnimatorStateContent& state) {
    AnimationClip clip;
    clip.name = state.name;
    clip.loop = state.loop;
    clip.curves = state.curves;
    for (const AnimatorTrackContent& track : state.tracks) {
        AddTrackCurves(track.path, track.position, "localPosition", clip.curves);
        AddTrackCurves(track.path, track.rotation, "localEulerAngles", clip.curves);
        AddTrackCurves(track.path, track.scale, "localScale", clip.curves);
    }
    if (state.length >= 0.0f) {
        clip.length = state.length;
    } else {
        // Without a given length the latest final key decides: curves ending at 1.5 and 2 give 2.
        // The first curve with keys sets the value without being compared to 0, so keys that all
        // lie before zero give a negative length, which Animator::Sample treats as zero. A clip
        // with no keys gets 1.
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
    // The context may already hold problems from elsewhere, so only an increase during this read
    // counts against the component.
    const int before = ctx.ProblemCount();
    AnimatorContent content;
    ReadRecord(json, content, ctx, {"type", "enabled"});
    const auto statesIt = json.find("states");
    if (statesIt != json.end()) {
        ValidateStates(*statesIt, content.states, ctx);
    }
    if (ctx.ProblemCount() != before) {
        return;
    }
    auto& animator = static_cast<Animator&>(component);
    animator.SetSpeed(content.speed);
    animator.SetUseUnscaledTime(content.useUnscaledTime);
    // Without "states" the animator keeps whatever controller it already has.
    if (statesIt == json.end()) {
        return;
    }
    // Equal "states" give equal controllers, so instances of a template share theirs.
    auto& controllers = Controllers();
    // The key is the parsed value written back as text, so whitespace in the source makes no
    // difference, while a changed name, time or value gives a separate controller.
    const std::string key = statesIt->dump();
    auto it = controllers.find(key);
    if (it == controllers.end()) {
        auto controller = std::make_unique<AnimatorController>();
        // A shared controller carries the name of the object that was read first; later objects
        // with equal states do not rename it.
        controller->name = animator.GetGameObject().Name();
        for (const AnimatorStateContent& state : content.states) {
            // Animator::Play handles Empty before it consults the controller, so an entry under
            // that name would never be reached.
            if (state.name != Animator::kEmptyState) {
                controller->states.emplace(state.name, BuildClip(state));
            }
        }
        it = controllers.emplace(key, std::move(controller)).first;
    }
    const AnimatorController* shared = it->second.get();
    // SetController sizes the animator's storage from the controller's clips, so the controller
    // has to be filled before it is handed over.
    animator.SetController(shared);
}

// Applies the same field reading and state checks as ReadAnimator, but builds no controller and
// needs no component.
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

std::size_t AnimationContentCache::ControllerCount() {
    return Controllers().size();
}

void AnimationContentCache::Clear() {
    Controllers() = ControllerMap{};
}

void RegisterAnimationContentTypes() {
    // ReadAnimator casts the component it receives to Animator unchecked, so it must be registered
    // for this type only.
    AddType<Animator>("Animator", &ReadAnimator, &CheckAnimator);
}

}  // namespace engine
