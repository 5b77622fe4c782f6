/*
 * Turns a scene document into an ObjectTree once, at load, and builds fresh objects from that tree
 * on each Instantiate call.
 */
#include "engine/assets/SceneAsset.h"

namespace engine {

const AssetType& SceneAsset::StaticType() {
    static const AssetType type("scene", {".scene"}, &Load);
    return type;
}

std::unique_ptr<Asset> SceneAsset::Load(const AssetSource& source) {
    ReadContext ctx(source.path, source.mode, source.problems);
    const Json document = ParseJson(source.Text(), source.path);
    if (!document.is_object()) {
        ctx.Problem("expected {\"objects\": [...]}");
        return nullptr;
    }
    if (ctx.Strict()) {
        for (auto it = document.begin(); it != document.end(); ++it) {
            if (it.key() != "objects") {
                auto scope = ctx.Key(it.key());
                ctx.Problem("unknown field");
            }
        }
    }
    const auto objects = document.find("objects");
    // A document without "objects" is a valid empty scene, so an empty array takes the same route
    // through the parser as a filled one.
    if (objects == document.end()) {
        return std::unique_ptr<Asset>(new SceneAsset(ObjectTree::ParseScene(Json::array(), ctx)));
    }
    // ParseScene adds only indices below the current key, so this scope has to stay open until it
    // returns.
    auto scope = ctx.Key("objects");
    return std::unique_ptr<Asset>(new SceneAsset(ObjectTree::ParseScene(*objects, ctx)));
}

std::vector<GameObject*> SceneAsset::Instantiate(Scene& scene, Transform* parent) const {
    return tree_.Instantiate(Path(), parent, &scene);
}

}  // namespace engine
