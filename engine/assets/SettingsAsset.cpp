#include "engine/assets/SettingsAsset.h"

#include <stdexcept>

namespace engine {

RecordRegistry& RecordRegistry::Instance() {
    static RecordRegistry registry;
    return registry;
}

const RecordType& RecordRegistry::Add(RecordType type) {
    const auto byName = byName_.find(type.Name());
    const auto byType = byType_.find(type.TypeIndex());
    if (byName != byName_.end() && byType != byType_.end() &&
        byName->second.get() == byType->second) {
        return *byName->second;
    }
    if (byName != byName_.end()) {
        throw std::logic_error("record name \"" + type.Name() +
                               "\" is already registered for another type");
    }
    if (byType != byType_.end()) {
        throw std::logic_error("record type is already registered as \"" + byType->second->Name() +
                               "\", not \"" + type.Name() + "\"");
    }
    auto owned = std::make_unique<RecordType>(std::move(type));
    const RecordType* raw = owned.get();
    byType_.emplace(raw->TypeIndex(), raw);
    byName_.emplace(raw->Name(), std::move(owned));
    return *raw;
}

const RecordType* RecordRegistry::Find(std::string_view name) const {
    const auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

const RecordType* RecordRegistry::Find(std::type_index type) const {
    const auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

std::vector<std::string> RecordRegistry::Names() const {
    std::vector<std::string> names;
    for (const auto& entry : byName_) {
        names.push_back(entry.first);
    }
    return names;
}

const AssetType& RecordAsset::StaticType() {
    static const AssetType type("settings record", {".asset"}, &LoadAny);
    return type;
}

const RecordType* RecordAsset::DeclaredType(const Json& document, ReadContext& ctx) {
    if (!document.is_object()) {
        ctx.Problem("expected {\"type\": \"<record type>\", \"data\": {...}}");
        return nullptr;
    }
    if (ctx.Strict()) {
        for (auto it = document.begin(); it != document.end(); ++it) {
            if (it.key() != "type" && it.key() != "data") {
                auto scope = ctx.Key(it.key());
                ctx.Problem("unknown field");
            }
        }
    }
    const auto typeIt = document.find("type");
    if (typeIt == document.end() || !typeIt->is_string()) {
        auto scope = ctx.Key("type");
        ctx.Problem("expected the record type's name");
        return nullptr;
    }
    const std::string& name = typeIt->get_ref<const std::string&>();
    const RecordType* type = RecordRegistry::Instance().Find(name);
    if (type == nullptr) {
        auto scope = ctx.Key("type");
        ctx.Problem("unknown record type \"" + name + "\"");
    }
    return type;
}

const Json& RecordAsset::DataOf(const Json& document) {
    static const Json empty = Json::object();
    const auto it = document.find("data");
    return it == document.end() ? empty : *it;
}

std::unique_ptr<Asset> RecordAsset::LoadAny(const AssetSource& source) {
    ReadContext ctx(source.path, source.mode, source.problems);
    const Json document = ParseJson(source.Text(), source.path);
    const RecordType* declared = DeclaredType(document, ctx);
    if (declared == nullptr) {
        return nullptr;
    }
    auto scope = ctx.Key("data");
    return declared->Read(DataOf(document), ctx);
}

}  // namespace engine
