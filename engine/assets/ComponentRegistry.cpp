#include "engine/assets/ComponentRegistry.h"

#include <stdexcept>

namespace engine {

ComponentType::ComponentType(std::string name, std::type_index type, bool isBehaviour,
                             AddFunction add, ReadFunction read, CheckFunction check)
    : name_(std::move(name)),
      type_(type),
      isBehaviour_(isBehaviour),
      add_(std::move(add)),
      read_(std::move(read)),
      check_(std::move(check)) {}

ComponentRegistry& ComponentRegistry::Instance() {
    static ComponentRegistry registry;
    return registry;
}

const ComponentType& ComponentRegistry::Add(ComponentType type) {
    const auto byName = byName_.find(type.Name());
    const auto byType = byType_.find(type.TypeIndex());
    if (byName != byName_.end() && byType != byType_.end() &&
        byName->second.get() == byType->second) {
        return *byName->second;
    }
    if (byName != byName_.end()) {
        throw std::logic_error("component name \"" + type.Name() +
                               "\" is already registered for another type");
    }
    if (byType != byType_.end()) {
        throw std::logic_error("component type is already registered as \"" +
                               byType->second->Name() + "\", not \"" + type.Name() + "\"");
    }
    auto owned = std::make_unique<ComponentType>(std::move(type));
    const ComponentType* raw = owned.get();
    byType_.emplace(raw->TypeIndex(), raw);
    byName_.emplace(raw->Name(), std::move(owned));
    return *raw;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
    const auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

const ComponentType* ComponentRegistry::Find(std::type_index type) const {
    const auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

std::vector<std::string> ComponentRegistry::Names() const {
    std::vector<std::string> names;
    for (const auto& entry : byName_) {
        names.push_back(entry.first);
    }
    return names;
}

void ComponentRegistry::ReportUnexpectedFields(const Json& json, ReadContext& ctx) {
    if (!ctx.Strict() || !json.is_object()) {
        return;
    }
    for (auto it = json.begin(); it != json.end(); ++it) {
        if (it.key() != "type" && it.key() != "enabled") {
            auto scope = ctx.Key(it.key());
            ctx.Problem("unknown field");
        }
    }
}

std::string ComponentTypeName(const std::type_info& type) {
    if (const ComponentType* registered =
            ComponentRegistry::Instance().Find(std::type_index(type))) {
        return registered->Name();
    }
    return "component of the field's type";
}

}  // namespace engine
