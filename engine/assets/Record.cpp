/*
 * Converts JSON values to field values and back for the codecs declared in the header, from plain
 * numbers up to colours, asset paths and animation curves. The readers report a mismatch through
 * the ReadContext, which may throw or may only record it, so the code after a Problem call must
 * also be correct when that call returns. A false result tells the codec to leave its field alone.
 * Problems take their position from the Key and Index scopes alive at that moment, so a scope has
 * to be opened before the call it should locate.
 */
#include "engine/assets/Record.h"

#include <cmath>
#include <filesystem>
#include <system_error>

#include "engine/assets/Asset.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/AssetError.h"

namespace engine {
namespace record_detail {

bool ReadBool(const Json& json, bool& out, ReadContext& ctx) {
    if (!json.is_boolean()) {
        ctx.Problem("expected true or false");
        return false;
    }
    out = json.get<bool>();
    return true;
}

// Accepts a number in any of the three forms the JSON library stores (unsigned, float, signed) and
// writes out only when it fits min to max. For an unsigned 8-bit field the range is 0 to 255: 200
// and 3.0 are read, 3.5 is not an integer and 300 is out of range.
bool ReadInteger(const Json& json, std::int64_t& out, std::int64_t min, std::int64_t max,
                 ReadContext& ctx) {
    if (!json.is_number()) {
        ctx.Problem("expected an integer");
        return false;
    }
    // The parser stores non-negative integers as unsigned. The comparison is done in 64 unsigned
    // bits because a value such as 9223372036854775808 would turn negative as an int64 and slip
    // under max. min is not tested here, which relies on callers passing a min of zero or less, as
    // the codecs do.
    if (json.is_number_unsigned()) {
        const std::uint64_t n = json.get<std::uint64_t>();
        if (n > static_cast<std::uint64_t>(max)) {
            ctx.Problem("out of range (" + std::to_string(min) + " to " + std::to_string(max) +
                        ")");
            return false;
        }
        out = static_cast<std::int64_t>(n);
        return true;
    }
    if (json.is_number_float()) {
        // Tools sometimes write whole numbers as 3.0; a fraction is a real mistake.
        const double d = json.get<double>();
        // Infinity equals its own floor, so the fraction test alone would let it through to the
        // cast.
        if (!std::isfinite(d) || d != std::floor(d)) {
            ctx.Problem("expected an integer");
            return false;
        }
        if (d < static_cast<double>(min) || d > static_cast<double>(max)) {
            ctx.Problem("out of range (" + std::to_string(min) + " to " + std::to_string(max) +
                        ")");
            return false;
        }
        out = static_cast<std::int64_t>(d);
        return true;
    }
    // What is left is a signed integer, normally a negative one, so here min matters as well.
    const std::int64_t n = json.get<std::int64_t>();
    if (n < min || n > max) {
        ctx.Problem("out of range (" + std::to_string(min) + " to " + std::to_string(max) + ")");
        return false;
    }
    out = n;
    return true;
}

bool ReadNumber(const Json& json, double& out, ReadContext& ctx) {
    if (!json.is_number()) {
        ctx.Problem("expected a number");
        return false;
    }
    out = json.get<double>();
    return true;
}

bool ReadString(const Json& json, std::string& out, ReadContext& ctx) {
    if (!json.is_string()) {
        ctx.Problem("expected a string");
        return false;
    }
    out = json.get<std::string>();
    return true;
}

// Requires exactly count elements and goes on after a bad one, so a recording context lists them
// all. Good elements are written to out even when the result is false; callers therefore pass a
// local array and copy it only on success.
bool ReadFloats(const Json& json, float* out, int count, ReadContext& ctx) {
    const auto size = static_cast<std::size_t>(count);
    if (!json.is_array() || json.size() != size) {
        ctx.Problem("expected an array of " + std::to_string(count) + " numbers");
        return false;
    }
    bool ok = true;
    for (std::size_t i = 0; i < size; ++i) {
        if (!json[i].is_number()) {
            // The scope makes the message name the element: for [1, "a", 3] under "/size" the
            // problem is at "/size/1".
            auto scope = ctx.Index(i);
            ctx.Problem("expected a number");
            ok = false;
        } else {
            out[i] = json[i].get<float>();
        }
    }
    return ok;
}

Json WriteFloats(const float* values, int count) {
    Json out = Json::array();
    for (int i = 0; i < count; ++i) {
        out.push_back(values[i]);
    }
    return out;
}

// Null and "" both succeed with an empty path, meaning no asset. Otherwise the checks run from
// cheap to costly, shape, ending, then disk, and out is written only after the last one passes.
bool ReadAssetPath(const Json& json, std::string& out, const AssetType& type, ReadContext& ctx) {
    if (json.is_null() || (json.is_string() && json.get_ref<const std::string&>().empty())) {
        out.clear();
        return true;
    }
    if (!json.is_string()) {
        ctx.Problem("expected an asset path (\"Assets/Game/...\") or null");
        return false;
    }
    const std::string& path = json.get_ref<const std::string&>();
    if (std::string problem = AssetDatabase::PathProblem(path); !problem.empty()) {
        ctx.Problem("invalid asset path " + problem);
        return false;
    }
    if (std::string problem = type.ExtensionProblem(path); !problem.empty()) {
        ctx.Problem(path + ": " + problem);
        return false;
    }
    if (ctx.Strict()) {
        std::filesystem::path file;
        // ResolvePath can throw an AssetError; catching it here reports it at this field's
        // position and lets a recording read continue.
        try {
            file = AssetDatabase::Instance().ResolvePath(path);
        } catch (const AssetError& e) {
            ctx.Problem(e.what());
            return false;
        }
        // With an error code the file test returns false on a filesystem failure instead of
        // throwing, so an unreadable location is reported as missing too.
        std::error_code error;
        if (!std::filesystem::is_regular_file(file, error)) {
            ctx.Problem("missing asset " + path);
            return false;
        }
    }
    out = path;
    return true;
}

// False covers both null and a reported problem, so a caller that must clear its pointer on null
// has to test the JSON itself, as the pointer codec does.
bool ReadObjectReference(const Json& json, std::string& path, ReadContext& ctx) {
    if (json.is_null()) {
        return false;
    }
    // Searching backwards from index 0 can match only the first character, so this is a
    // starts-with test that also rejects "".
    if (!json.is_string() || json.get_ref<const std::string&>().rfind('@', 0) != 0) {
        ctx.Problem("expected an object reference such as \"@Body/Volume\" (\"@\" is the root)");
        return false;
    }
    path = json.get_ref<const std::string&>().substr(1);
    return true;
}

// Strings are shown in quotes and other values as their JSON text, so "7" and 7 can be told apart
// in the message.
void UnknownEnumValue(const Json& json, const std::vector<std::string_view>& names,
                      ReadContext& ctx) {
    std::string list;
    for (std::string_view name : names) {
        list += list.empty() ? "" : ", ";
        list += name;
    }
    const std::string given =
        json.is_string() ? "\"" + json.get<std::string>() + "\"" : json.dump();
    ctx.Problem("unknown value " + given + " (expected one of " + list + ")");
}

}  // namespace record_detail

void FieldCodec<Quaternion>::Read(const Json& json, Quaternion& value, ReadContext& ctx) {
    // Left uninitialised because a true result means all three elements were written.
    float v[3];
    if (record_detail::ReadFloats(json, v, 3, ctx)) {
        value = Quat::Euler(v[0], v[1], v[2]);
    }
}

Json FieldCodec<Quaternion>::Write(const Quaternion& value) {
    const Vector3 euler = Quat::ToEuler(value);
    const float v[3] = {euler.x, euler.y, euler.z};
    return record_detail::WriteFloats(v, 3);
}

void FieldCodec<Color>::Read(const Json& json, Color& value, ReadContext& ctx) {
    // One form only, so colours are easy to search for and diff: '#' and 6 or 8 hex digits.
    if (json.is_string()) {
        const std::string& text = json.get_ref<const std::string&>();
        // Length 7 is '#' with six digits and 9 is '#' with eight. Checking this first keeps the
        // accepted form independent of what else FromHex might take.
        if (text.size() == 7 || text.size() == 9) {
            if (text[0] == '#') {
                if (auto color = Color::FromHex(text)) {
                    value = *color;
                    return;
                }
            }
        }
    }
    ctx.Problem("expected a colour \"#RRGGBBAA\" or \"#RRGGBB\"");
}

Json FieldCodec<Color>::Write(const Color& value) {
    // Alpha is requested even when opaque, and the '#' is added because Read refuses text without
    // it.
    return "#" + value.ToHex(true);
}

namespace {

// JSON has no literal for infinity, so the two infinite tangents travel as strings; WriteTangent
// produces the same spellings.
bool ReadTangent(const Json& json, float& out, ReadContext& ctx) {
    if (json.is_number()) {
        out = json.get<float>();
        return true;
    }
    if (json == "inf") {
        out = std::numeric_limits<float>::infinity();
        return true;
    }
    if (json == "-inf") {
        out = -std::numeric_limits<float>::infinity();
        return true;
    }
    ctx.Problem("expected a number, \"inf\" or \"-inf\"");
    return false;
}

Json WriteTangent(float tangent) {
    if (std::isinf(tangent)) {
        return tangent > 0.0f ? "inf" : "-inf";
    }
    return tangent;
}

}  // namespace

// All or nothing: frames are gathered in a local list and the curve is replaced only if every key
// was good. A missing "keys" leaves the curve as it was without a problem, while an empty array
// gives a curve with no keys.
void FieldCodec<AnimationCurve>::Read(const Json& json, AnimationCurve& value, ReadContext& ctx) {
    if (!json.is_object()) {
        ctx.Problem("expected a curve {\"keys\": [[time, value, inTangent, outTangent], ...]}");
        return;
    }
    if (ctx.Strict()) {
        for (auto it = json.begin(); it != json.end(); ++it) {
            if (it.key() != "keys") {
                auto scope = ctx.Key(it.key());
                ctx.Problem("unknown field");
            }
        }
    }
    const auto keysIt = json.find("keys");
    if (keysIt == json.end()) {
        return;
    }
    auto keysScope = ctx.Key("keys");
    const Json& keys = *keysIt;
    if (!keys.is_array()) {
        ctx.Problem("expected an array of [time, value, inTangent, outTangent]");
        return;
    }
    std::vector<Keyframe> frames;
    bool ok = true;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        auto scope = ctx.Index(i);
        const Json& key = keys[i];
        if (!key.is_array() || key.size() != 4) {
            ctx.Problem("expected [time, value, inTangent, outTangent]");
            ok = false;
            continue;
        }
        Keyframe frame;
        float tv[2] = {0.0f, 0.0f};
        bool keyOk = true;
        for (std::size_t j = 0; j < 2; ++j) {
            if (!key[j].is_number()) {
                auto s = ctx.Index(j);
                ctx.Problem("expected a number");
                keyOk = false;
            } else {
                tv[j] = key[j].get<float>();
            }
        }
        {
            // The braces end this scope before the next opens; otherwise the second tangent would
            // be located at "2/3" rather than "3" within its key.
            auto s = ctx.Index(2);
            // ReadTangent stands left of && so that it still runs, and reports its own problem,
            // after an earlier part of the key has failed.
            keyOk = ReadTangent(key[2], frame.inTangent, ctx) && keyOk;
        }
        {
            auto s = ctx.Index(3);
            keyOk = ReadTangent(key[3], frame.outTangent, ctx) && keyOk;
        }
        if (keyOk) {
            frame.time = tv[0];
            frame.value = tv[1];
            frames.push_back(frame);
        }
        ok = ok && keyOk;
    }
    if (ok) {
        value = AnimationCurve(std::move(frames));
    }
}

Json FieldCodec<AnimationCurve>::Write(const AnimationCurve& value) {
    Json keys = Json::array();
    for (const Keyframe& k : value.Keys()) {
        keys.push_back(
            Json::array({k.time, k.value, WriteTangent(k.inTangent), WriteTangent(k.outTangent)}));
    }
    // The JSON library turns a braced list of pairs that start with a string into an object, which
    // is the shape Read expects.
    return Json{{"keys", keys}};
}

}  // namespace engine
