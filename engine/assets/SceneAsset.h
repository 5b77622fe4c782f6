#pragma once

#include <memory>
#include <vector>

#include "engine/assets/Template.h"

namespace engine {

// A ".scene" file: {"objects": [...root objects in the template form]}.
class SceneAsset final : public Asset {
public:
    static const AssetType& StaticType();

    // Builds every root object into scene (or under parent, when given) and returns them in
    // file order.
    std::vector<GameObject*> Instantiate(Scene& scene, Transform* parent = nullptr) const;
    const std::vector<TemplateNode>& Roots() const { return tree_.Roots(); }

private:
    explicit SceneAsset(ObjectTree tree) : tree_(std::move(tree)) {}
    static std::unique_ptr<Asset> Load(const AssetSource& source);

    ObjectTree tree_;
};

}  // namespace engine
