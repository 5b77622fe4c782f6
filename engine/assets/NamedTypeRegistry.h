#pragma once

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine {

// Descriptions of C++ types under content names (records, components), found by either.
// Entry needs Name() and TypeIndex(). Registering the same type under the same name again is
// harmless; reusing a name or a type for something else is an error naming both.
template <typename Entry>
class NamedTypeRegistry {
public:
    explicit NamedTypeRegistry(std::string kind) : kind_(std::move(kind)) {}

    const Entry& Add(Entry entry) {
        const auto byName = byName_.find(entry.Name());
        const auto byType = byType_.find(entry.TypeIndex());
        if (byName != byName_.end() && byType != byType_.end() &&
            byName->second.get() == byType->second) {
            return *byName->second;
        }
        if (byName != byName_.end()) {
            throw std::logic_error(kind_ + " name \"" + entry.Name() +
                                   "\" is already registered for another type");
        }
        if (byType != byType_.end()) {
            throw std::logic_error(kind_ + " type is already registered as \"" +
                                   byType->second->Name() + "\", not \"" + entry.Name() + "\"");
        }
        auto owned = std::make_unique<Entry>(std::move(entry));
        const Entry* raw = owned.get();
        byType_.emplace(raw->TypeIndex(), raw);
        byName_.emplace(raw->Name(), std::move(owned));
        return *raw;
    }

    const Entry* Find(std::string_view name) const {
        const auto it = byName_.find(name);
        return it == byName_.end() ? nullptr : it->second.get();
    }

    const Entry* Find(std::type_index type) const {
        const auto it = byType_.find(type);
        return it == byType_.end() ? nullptr : it->second;
    }

    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : byName_) {
            names.push_back(entry.first);
        }
        return names;
    }

private:
    std::string kind_;
    std::map<std::string, std::unique_ptr<Entry>, std::less<>> byName_;
    std::map<std::type_index, const Entry*> byType_;
};

}  // namespace engine
