/*
 * Loads a settings file whose record type is known only from the file itself. LoadAny parses the
 * text, DeclaredType checks the outer shape and looks the declared name up in the one
 * RecordRegistry, and the type found there builds the asset from what DataOf returns. Record types
 * have to be registered before a load, since an unknown name ends it with a reported problem and a
 * null result.
 */
#include "engine/assets/SettingsAsset.h"

#include <stdexcept>

namespace engine {

RecordRegistry& RecordRegistry::Instance() {
    static RecordRegistry registry;
    return registry;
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
    // Static because a reference is returned; a local object would be gone before the caller reads
    // it.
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
    // DataOf may refer into document, so document has to stay alive until Read returns.
    auto scope = ctx.Key("data");
    return declared->Read(DataOf(document), ctx);
}

}  // namespace engine
