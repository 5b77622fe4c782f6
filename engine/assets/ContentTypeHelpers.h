#pragma once

#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/ReadContext.h"
#include "engine/assets/Record.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"

// What each subsystem's content types file uses to register its components with the
// ComponentRegistry: a component with a reader of its own, one read straight through its field
// description, and the checks both kinds share. The assets folder holds them so that every
// subsystem can register its own types without the assets folder knowing any of them.
namespace engine {

// Checks values a described field would accept but the component would refuse.
using ComponentValidator = void (*)(const Json& json, ReadContext& ctx);

namespace content_type_detail {

template <typename T>
ComponentType::AddFunction Adder() {
    return [](GameObject& object) -> Component* { return object.AddComponent<T>(); };
}

}  // namespace content_type_detail

// A component read and checked by the given functions.
template <typename T>
void AddType(std::string name, ComponentType::ReadFunction read,
             ComponentType::CheckFunction check) {
    ComponentRegistry::Instance().Add(
        ComponentType(std::move(name), std::type_index(typeid(T)), std::is_base_of_v<Behaviour, T>,
                      content_type_detail::Adder<T>(), std::move(read), std::move(check),
                      ComponentType::FieldCopier<T>()));
}

// A component read straight through its field description, after validate has had its say, so
// a setter never sees a value it would throw on.
template <typename T>
void AddDescribed(std::string name, ComponentValidator validate = nullptr) {
    AddType<T>(
        std::move(name),
        [validate](const Json& json, Component& component, ReadContext& ctx) {
            const int before = ctx.ProblemCount();
            if (validate != nullptr && json.is_object()) {
                validate(json, ctx);
            }
            if (ctx.ProblemCount() == before) {
                ReadRecord(json, static_cast<T&>(component), ctx, {"type", "enabled"});
            }
        },
        [validate](const Json& json, ReadContext& ctx) {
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
    const auto it = json.find(std::string(key));
    if (it != json.end() && it->is_number() && !ok(it->get<double>())) {
        auto scope = ctx.Key(key);
        ctx.Problem(message);
    }
}

inline bool Has(const Json& json, std::string_view key) {
    return json.contains(std::string(key));
}

// A problem with the value at key of the object being read.
inline void ProblemAt(std::string_view key, std::string_view message, ReadContext& ctx) {
    auto scope = ctx.Key(key);
    ctx.Problem(message);
}

}  // namespace engine
