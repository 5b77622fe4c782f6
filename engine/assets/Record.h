#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/assets/ReadContext.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/MathTypes.h"
#include "engine/math/Quat.h"
#include "engine/scene/GameObject.h"

// Field descriptions for records: C++ structs read from (and written to) JSON objects by
// field name. One description serves the game's lenient read (a missing key keeps the
// constructor default, an unknown key is skipped), the content checker's strict read (an
// unknown key is a problem named by its JSON path) and writing.
//
// Describe a record either with a specialisation
//
//     template <>
//     struct engine::RecordFields<RoadSetting> {
//         static constexpr auto fields = std::make_tuple(
//             engine::Field("roadLaneCount", &RoadSetting::roadLaneCount),
//             engine::Field("laneWidth", &RoadSetting::laneWidth));
//     };
//
// or, for classes with private members (components), with a public static member function
//
//     static constexpr auto Fields() {
//         return std::make_tuple(engine::Field("speed", &Mover::speed_),
//                                engine::Property("size", &Mover::Size, &Mover::SetSize));
//     }
//
// JSON forms of the field types:
//   bool, integers, float, double, std::string   JSON booleans, numbers and strings
//   Vector2 / Vector3 / Vector4                  [x, y] / [x, y, z] / [x, y, z, w]
//   Quaternion                                   Euler angles in degrees [x, y, z] (Quat::Euler)
//   Color                                        "#RRGGBBAA" (or "#RRGGBB", alpha 1)
//   AnimationCurve                               {"keys": [[time, value, inTangent, outTangent],
//                                                ...]}, a tangent may be "inf" or "-inf" (step)
//   enums                                        a name from EnumNames<E>, or an integer
//   std::vector<T>                               an array of T
//   std::optional<T>                             a T, or null for none
//   described records                            an inline object
//   AssetRef<T>                                  an asset path "Assets/Game/..." or null
//   GameObject*, Transform*, component pointers  "@Child/Grandchild" in templates and scenes:
//                                                the object at that path from the root ("@" is
//                                                the root); a component pointer takes the first
//                                                component of its type on that object; null is
//                                                no object
namespace engine {

class AssetType;

// Specialise with `static constexpr auto fields = std::make_tuple(Field(...), ...)`.
template <typename T>
struct RecordFields {};

// Specialise with `static constexpr std::pair<E, std::string_view> names[] = {...}` so an enum
// is written by name; without it an enum is an integer.
template <typename E>
struct EnumNames {};

template <typename Owner, typename T>
struct MemberField {
    using Value = T;
    std::string_view name;
    T Owner::*member;
};

template <typename Owner, typename T, typename GetResult, typename SetArg>
struct PropertyField {
    using Value = T;
    std::string_view name;
    GetResult (Owner::*get)() const;
    void (Owner::*set)(SetArg);
};

template <typename Owner, typename T>
constexpr MemberField<Owner, T> Field(std::string_view name, T Owner::*member) {
    return {name, member};
}

// A field read and written through a getter and a setter, for classes that keep a value
// consistent with something else.
template <typename Owner, typename GetResult, typename SetArg>
constexpr PropertyField<Owner, std::remove_cvref_t<GetResult>, GetResult, SetArg> Property(
    std::string_view name, GetResult (Owner::*get)() const, void (Owner::*set)(SetArg)) {
    return {name, get, set};
}

template <typename T>
concept HasRecordFieldsSpecialisation = requires {
    RecordFields<T>::fields;
};
template <typename T>
concept HasFieldsMember = requires {
    T::Fields();
};
template <typename T>
concept DescribedRecord = std::is_class_v<T> &&
    (HasRecordFieldsSpecialisation<T> || HasFieldsMember<T>);
template <typename E>
concept NamedEnum = std::is_enum_v<E> && requires {
    EnumNames<E>::names;
};

template <DescribedRecord T>
constexpr auto FieldsOf() {
    if constexpr (HasRecordFieldsSpecialisation<T>) {
        return RecordFields<T>::fields;
    } else {
        return T::Fields();
    }
}

// Reads and writes one field type: `static void Read(const Json&, T&, ReadContext&)` reports
// a problem and leaves the value alone when the JSON has the wrong shape; `static Json
// Write(const T&)`. Specialise it for a type of your own.
template <typename T>
struct FieldCodec;

// --- shared readers (Record.cpp) ------------------------------------------------------------

namespace record_detail {
bool ReadBool(const Json& json, bool& out, ReadContext& ctx);
bool ReadInteger(const Json& json, std::int64_t& out, std::int64_t min, std::int64_t max,
                 ReadContext& ctx);
bool ReadNumber(const Json& json, double& out, ReadContext& ctx);
bool ReadString(const Json& json, std::string& out, ReadContext& ctx);
bool ReadFloats(const Json& json, float* out, int count, ReadContext& ctx);
Json WriteFloats(const float* values, int count);
// Reads "Assets/..." or null/"" (empty). Checks the path's shape and ending, and in strict
// reads that the file exists.
bool ReadAssetPath(const Json& json, std::string& out, const AssetType& type, ReadContext& ctx);
// Reads "@a/b" into "a/b" ("@" into ""); false for null (no reference) or a problem.
bool ReadObjectReference(const Json& json, std::string& path, ReadContext& ctx);
void UnknownEnumValue(const Json& json, const std::vector<std::string_view>& names,
                      ReadContext& ctx);
}  // namespace record_detail

// The name a component type is registered under, for messages.
std::string ComponentTypeName(const std::type_info& type);

// --- records ----------------------------------------------------------------------------------

namespace record_detail {

template <typename Record, typename Owner, typename T>
void ReadField(const Json& json, Record& record, const MemberField<Owner, T>& field,
               ReadContext& ctx) {
    const auto it = json.find(std::string(field.name));
    if (it != json.end()) {
        auto scope = ctx.Key(field.name);
        FieldCodec<T>::Read(*it, record.*field.member, ctx);
    }
}

template <typename Record, typename Owner, typename T, typename G, typename S>
void ReadField(const Json& json, Record& record, const PropertyField<Owner, T, G, S>& field,
               ReadContext& ctx) {
    const auto it = json.find(std::string(field.name));
    if (it != json.end()) {
        auto scope = ctx.Key(field.name);
        T value = (record.*field.get)();
        FieldCodec<T>::Read(*it, value, ctx);
        (record.*field.set)(std::move(value));
    }
}

template <typename FieldDescription>
void CheckField(const Json& json, const FieldDescription& field, ReadContext& ctx) {
    using T = typename FieldDescription::Value;
    const auto it = json.find(std::string(field.name));
    if (it != json.end()) {
        auto scope = ctx.Key(field.name);
        T scratch{};
        FieldCodec<T>::Read(*it, scratch, ctx);
    }
}

template <typename Record, typename Owner, typename T>
void WriteField(Json& out, const Record& record, const MemberField<Owner, T>& field) {
    out[std::string(field.name)] = FieldCodec<T>::Write(record.*field.member);
}

template <typename Record, typename Owner, typename T, typename G, typename S>
void WriteField(Json& out, const Record& record, const PropertyField<Owner, T, G, S>& field) {
    out[std::string(field.name)] = FieldCodec<T>::Write((record.*field.get)());
}

template <typename Fields>
bool IsFieldName(const Fields& fields, std::string_view key) {
    return std::apply([key](const auto&... field) { return ((field.name == key) || ...); }, fields);
}

template <typename Fields>
void ReportUnknownKeys(const Json& json, const Fields& fields,
                       std::initializer_list<std::string_view> reserved, ReadContext& ctx) {
    for (auto it = json.begin(); it != json.end(); ++it) {
        const std::string& key = it.key();
        bool known = IsFieldName(fields, key);
        for (std::string_view r : reserved) {
            known = known || r == key;
        }
        if (!known) {
            auto scope = ctx.Key(key);
            ctx.Problem("unknown field");
        }
    }
}

}  // namespace record_detail

// Reads the fields present in json into record; the others keep their values. Keys listed in
// reserved belong to the caller (a component's "type") and are never reported.
template <DescribedRecord T>
void ReadRecord(const Json& json, T& record, ReadContext& ctx,
                std::initializer_list<std::string_view> reserved = {}) {
    if (!json.is_object()) {
        ctx.Problem("expected an object");
        return;
    }
    const auto fields = FieldsOf<T>();
    std::apply(
        [&](const auto&... field) { (record_detail::ReadField(json, record, field, ctx), ...); },
        fields);
    if (ctx.Strict()) {
        record_detail::ReportUnknownKeys(json, fields, reserved, ctx);
    }
}

// Reports every problem ReadRecord would meet, without a record to read into.
template <DescribedRecord T>
void CheckRecord(const Json& json, ReadContext& ctx,
                 std::initializer_list<std::string_view> reserved = {}) {
    if (!json.is_object()) {
        ctx.Problem("expected an object");
        return;
    }
    const auto fields = FieldsOf<T>();
    std::apply([&](const auto&... field) { (record_detail::CheckField(json, field, ctx), ...); },
               fields);
    if (ctx.Strict()) {
        record_detail::ReportUnknownKeys(json, fields, reserved, ctx);
    }
}

// Every field, so that reading the result back gives the same record.
template <DescribedRecord T>
Json WriteRecord(const T& record) {
    Json out = Json::object();
    std::apply([&](const auto&... field) { (record_detail::WriteField(out, record, field), ...); },
               FieldsOf<T>());
    return out;
}

// A reference to another asset by its path; loading it is up to the user.
template <typename T>
class AssetRef {
public:
    AssetRef() = default;
    explicit AssetRef(std::string path) : path_(std::move(path)) {}

    const std::string& Path() const { return path_; }
    bool Empty() const { return path_.empty(); }

    friend bool operator==(const AssetRef&, const AssetRef&) = default;

private:
    std::string path_;
};

// --- codecs -----------------------------------------------------------------------------------

template <>
struct FieldCodec<bool> {
    static void Read(const Json& json, bool& value, ReadContext& ctx) {
        record_detail::ReadBool(json, value, ctx);
    }
    static Json Write(bool value) { return value; }
};

template <std::integral T>
requires(!std::same_as<T, bool>) struct FieldCodec<T> {
    static_assert(std::numeric_limits<T>::max() <= std::numeric_limits<std::int64_t>::max(),
                  "64-bit unsigned fields are not supported");
    static void Read(const Json& json, T& value, ReadContext& ctx) {
        std::int64_t n = 0;
        if (record_detail::ReadInteger(json, n, std::numeric_limits<T>::min(),
                                       std::numeric_limits<T>::max(), ctx)) {
            value = static_cast<T>(n);
        }
    }
    static Json Write(T value) { return value; }
};

template <std::floating_point T>
struct FieldCodec<T> {
    static void Read(const Json& json, T& value, ReadContext& ctx) {
        double n = 0.0;
        if (record_detail::ReadNumber(json, n, ctx)) {
            value = static_cast<T>(n);
        }
    }
    static Json Write(T value) { return value; }
};

template <>
struct FieldCodec<std::string> {
    static void Read(const Json& json, std::string& value, ReadContext& ctx) {
        record_detail::ReadString(json, value, ctx);
    }
    static Json Write(const std::string& value) { return value; }
};

template <glm::length_t N, glm::qualifier Q>
struct FieldCodec<glm::vec<N, float, Q>> {
    static void Read(const Json& json, glm::vec<N, float, Q>& value, ReadContext& ctx) {
        float v[N] = {};
        if (record_detail::ReadFloats(json, v, N, ctx)) {
            for (glm::length_t i = 0; i < N; ++i) {
                value[i] = v[i];
            }
        }
    }
    static Json Write(const glm::vec<N, float, Q>& value) {
        float v[N] = {};
        for (glm::length_t i = 0; i < N; ++i) {
            v[i] = value[i];
        }
        return record_detail::WriteFloats(v, N);
    }
};

// Euler angles in degrees, the same form as a template's "rotation".
template <>
struct FieldCodec<Quaternion> {
    static void Read(const Json& json, Quaternion& value, ReadContext& ctx);
    static Json Write(const Quaternion& value);
};

template <>
struct FieldCodec<Color> {
    static void Read(const Json& json, Color& value, ReadContext& ctx);
    static Json Write(const Color& value);
};

template <>
struct FieldCodec<AnimationCurve> {
    static void Read(const Json& json, AnimationCurve& value, ReadContext& ctx);
    static Json Write(const AnimationCurve& value);
};

template <typename E>
requires std::is_enum_v<E>
struct FieldCodec<E> {
    using Underlying = std::underlying_type_t<E>;

    static void Read(const Json& json, E& value, ReadContext& ctx) {
        if constexpr (NamedEnum<E>) {
            if (json.is_string()) {
                const std::string& text = json.get_ref<const std::string&>();
                for (const auto& [v, name] : EnumNames<E>::names) {
                    if (name == text) {
                        value = v;
                        return;
                    }
                }
            } else if (json.is_number_integer()) {
                for (const auto& [v, name] : EnumNames<E>::names) {
                    if (json == static_cast<std::int64_t>(v)) {
                        value = v;
                        return;
                    }
                }
            }
            std::vector<std::string_view> names;
            for (const auto& entry : EnumNames<E>::names) {
                names.push_back(entry.second);
            }
            record_detail::UnknownEnumValue(json, names, ctx);
        } else {
            std::int64_t n = 0;
            if (record_detail::ReadInteger(json, n, std::numeric_limits<Underlying>::min(),
                                           std::numeric_limits<Underlying>::max(), ctx)) {
                value = static_cast<E>(n);
            }
        }
    }

    static Json Write(E value) {
        if constexpr (NamedEnum<E>) {
            for (const auto& [v, name] : EnumNames<E>::names) {
                if (v == value) {
                    return std::string(name);
                }
            }
        }
        return static_cast<std::int64_t>(value);
    }
};

template <typename T>
struct FieldCodec<std::vector<T>> {
    static void Read(const Json& json, std::vector<T>& value, ReadContext& ctx) {
        if (!json.is_array()) {
            ctx.Problem("expected an array");
            return;
        }
        // Sized once and filled in place: references to elements are bound after the read.
        value.clear();
        value.resize(json.size());
        for (std::size_t i = 0; i < json.size(); ++i) {
            auto scope = ctx.Index(i);
            if constexpr (std::is_same_v<T, bool>) {
                bool item = false;
                FieldCodec<bool>::Read(json[i], item, ctx);
                value[i] = item;
            } else {
                FieldCodec<T>::Read(json[i], value[i], ctx);
            }
        }
    }
    static Json Write(const std::vector<T>& value) {
        Json out = Json::array();
        for (const auto& item : value) {
            out.push_back(FieldCodec<T>::Write(item));
        }
        return out;
    }
};

// Null is no value; anything else is read as a T (over the value already held, if any).
template <typename T>
struct FieldCodec<std::optional<T>> {
    static void Read(const Json& json, std::optional<T>& value, ReadContext& ctx) {
        if (json.is_null()) {
            value.reset();
            return;
        }
        if (!value) {
            value.emplace();
        }
        FieldCodec<T>::Read(json, *value, ctx);
    }
    static Json Write(const std::optional<T>& value) {
        return value ? FieldCodec<T>::Write(*value) : Json(nullptr);
    }
};

template <DescribedRecord T>
struct FieldCodec<T> {
    static void Read(const Json& json, T& value, ReadContext& ctx) { ReadRecord(json, value, ctx); }
    static Json Write(const T& value) { return WriteRecord(value); }
};

template <typename T>
struct FieldCodec<AssetRef<T>> {
    static void Read(const Json& json, AssetRef<T>& value, ReadContext& ctx) {
        std::string path;
        if (record_detail::ReadAssetPath(json, path, T::StaticType(), ctx)) {
            value = AssetRef<T>(std::move(path));
        }
    }
    static Json Write(const AssetRef<T>& value) {
        return value.Empty() ? Json(nullptr) : Json(value.Path());
    }
};

// References have no Write: they only mean something inside the tree they were read in.
template <typename T>
requires(std::is_base_of_v<Component, T> || std::is_same_v<T, GameObject> ||
         std::is_same_v<T, Transform>) struct FieldCodec<T*> {
    static void Read(const Json& json, T*& value, ReadContext& ctx) {
        std::string path;
        if (!record_detail::ReadObjectReference(json, path, ctx)) {
            if (json.is_null()) {
                value = nullptr;
            }
            return;
        }
        T** slot = &value;
        ctx.AddReference(std::move(path), [slot](GameObject& target) -> std::string {
            if constexpr (std::is_same_v<T, GameObject>) {
                *slot = &target;
            } else if constexpr (std::is_same_v<T, Transform>) {
                *slot = &target.GetTransform();
            } else {
                T* component = target.GetComponent<T>();
                if (component == nullptr) {
                    return "has no " + ComponentTypeName(typeid(T));
                }
                *slot = component;
            }
            return {};
        });
    }
};

}  // namespace engine
