/*
 * Stores what a component type needs to be created, read, checked and copied, and gives access to
 * the one shared registry. It also covers the plain cases: strict reads of types without described
 * fields, and names for types nobody registered.
 */
#include "engine/assets/ComponentRegistry.h"

#include <stdexcept>

namespace engine {

ComponentType::ComponentType(std::string name, std::type_index type, bool isBehaviour,
                             AddFunction add, ReadFunction read, CheckFunction check,
                             CopyFunction copy)
    : name_(std::move(name)),
      type_(type),
      isBehaviour_(isBehaviour),
      add_(std::move(add)),
      read_(std::move(read)),
      check_(std::move(check)),
      copy_(std::move(copy)) {}

ComponentRegistry& ComponentRegistry::Instance() {
    static ComponentRegistry registry;
    return registry;
}

void ComponentRegistry::ReportUnexpectedFields(const Json& json, ReadContext& ctx) {
    if (!ctx.Strict() || !json.is_object()) {
        return;
    }
    for (auto it = json.begin(); it != json.end(); ++it) {
        // For {"type": "Door", "speed": 3} only "speed" is reported.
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
    // Keeps a message readable when the type has no content name.
    return "component of the field's type";
}

}  // namespace engine
