#pragma once

#include "engine/assets/NamedTypeRegistry.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/assets/CloneMap.h"
#include "engine/assets/Record.h"
#include "engine/scene/Behaviour.h"

namespace engine {

// How templates make one component type: its name in content, a factory and a field reader.
class ComponentType {
public:
    using AddFunction = std::function<Component*(GameObject&)>;
    using ReadFunction = std::function<void(const Json&, Component&, ReadContext&)>;
    using CheckFunction = std::function<void(const Json&, ReadContext&)>;
    using CopyFunction = std::function<void(const Component&, Component&, const CloneMap&)>;

    // Without copy the type cannot be cloned (CloneObject refuses it).
    ComponentType(std::string name, std::type_index type, bool isBehaviour, AddFunction add,
                  ReadFunction read, CheckFunction check, CopyFunction copy = nullptr);

    const std::string& Name() const { return name_; }
    std::type_index TypeIndex() const { return type_; }
    // Behaviours may carry "enabled": false in content.
    bool IsBehaviour() const { return isBehaviour_; }

    Component* AddTo(GameObject& object) const { return add_(object); }
    // json is the whole component entry; its "type" and "enabled" keys are not fields.
    void ReadFields(const Json& json, Component& component, ReadContext& ctx) const {
        read_(json, component, ctx);
    }
    // Every problem ReadFields would meet, without a component.
    void CheckFields(const Json& json, ReadContext& ctx) const { check_(json, ctx); }
    bool CanCopy() const { return static_cast<bool>(copy_); }
    // The described fields of from into to, both of this type; see CopyRecordFields.
    void CopyFields(const Component& from, Component& to, const CloneMap& map) const {
        copy_(from, to, map);
    }

    // What Register and the content type helpers give every type they register.
    template <typename T>
    static CopyFunction FieldCopier() {
        return [](const Component& from, Component& to, const CloneMap& map) {
            CopyRecordFields(static_cast<const T&>(from), static_cast<T&>(to), map);
        };
    }

private:
    std::string name_;
    std::type_index type_;
    bool isBehaviour_;
    AddFunction add_;
    ReadFunction read_;
    CheckFunction check_;
    CopyFunction copy_;
};

// Component types by the names content uses. The engine registers its own; the game
// registers its types before it loads templates (and the content checker does the same).
class ComponentRegistry {
public:
    static ComponentRegistry& Instance();

    // Registers T under name, with its fields read through its record description (a type
    // without one has no fields). Registering the same type under the same name again is
    // harmless; reusing a name or a type for something else throws std::logic_error.
    template <typename T>
    const ComponentType& Register(std::string name) {
        static_assert(std::is_base_of_v<Component, T>, "T must be a Component");
        return Add(ComponentType(
            std::move(name), std::type_index(typeid(T)), std::is_base_of_v<Behaviour, T>,
            [](GameObject& object) -> Component* { return object.AddComponent<T>(); },
            [](const Json& json, Component& component, ReadContext& ctx) {
                if constexpr (DescribedRecord<T>) {
                    ReadRecord(json, static_cast<T&>(component), ctx, {"type", "enabled"});
                } else {
                    ReportUnexpectedFields(json, ctx);
                }
            },
            [](const Json& json, ReadContext& ctx) {
                if constexpr (DescribedRecord<T>) {
                    CheckRecord<T>(json, ctx, {"type", "enabled"});
                } else {
                    ReportUnexpectedFields(json, ctx);
                }
            },
            ComponentType::FieldCopier<T>()));
    }
    const ComponentType& Add(ComponentType type) { return types_.Add(std::move(type)); }

    const ComponentType* Find(std::string_view name) const { return types_.Find(name); }
    const ComponentType* Find(std::type_index type) const { return types_.Find(type); }
    std::vector<std::string> Names() const { return types_.Names(); }

private:
    ComponentRegistry() = default;
    // A component without fields: strict reads report any key but "type" and "enabled".
    static void ReportUnexpectedFields(const Json& json, ReadContext& ctx);

    NamedTypeRegistry<ComponentType> types_{"component"};
};

}  // namespace engine
