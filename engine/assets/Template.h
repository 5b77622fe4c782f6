#pragma once

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/Record.h"
#include "engine/math/MathTypes.h"

namespace engine {

class ComponentType;
class GameObject;
class Scene;
class Transform;

// One component entry of a template: its type and its JSON entry, read into a fresh
// component each time the template is instantiated.
struct TemplateComponent {
    const ComponentType* type = nullptr;
    Json json;
};

// One object of a template or scene as content describes it:
//   {"name": "Body", "layer": 0, "active": true, "position": [x, y, z],
//    "rotation": [x, y, z] (Euler degrees), "scale": [x, y, z],
//    "components": [{"type": "BoxCollider", "enabled": true, ...fields}],
//    "children": [...objects]}
// Every key may be left out; "enabled" is only for behaviours.
struct TemplateNode {
    std::string name = "GameObject";
    int layer = 0;
    bool active = true;
    Vector3 position{0.0f};
    Vector3 rotation{0.0f};
    Vector3 scale{1.0f};
    std::vector<TemplateComponent> components;
    std::vector<TemplateNode> children;

    static constexpr auto Fields() {
        return std::make_tuple(
            Field("name", &TemplateNode::name), Field("layer", &TemplateNode::layer),
            Field("active", &TemplateNode::active), Field("position", &TemplateNode::position),
            Field("rotation", &TemplateNode::rotation), Field("scale", &TemplateNode::scale));
    }
};

// The objects of a template (one root; references are paths below it) or of a scene (a list
// of roots; references start with a root's name), and how to build them.
class ObjectTree {
public:
    enum class Kind { Template, Scene };

    // A template document is one object; a scene's roots are the array at "/objects" (the
    // context is expected to be inside that key).
    static ObjectTree ParseTemplate(const Json& document, ReadContext& ctx,
                                    const std::string& defaultName);
    static ObjectTree ParseScene(const Json& objects, ReadContext& ctx);

    const std::vector<TemplateNode>& Roots() const { return roots_; }

    // Builds the objects inactive, reads the component fields, binds the references and then
    // activates the roots as the content says, so Awake and OnEnable see finished objects.
    // Throws AssetError naming file and JSON path; whatever was built is destroyed then.
    // Without activateRoots the roots stay inactive and nothing has woken yet; setting each
    // root's content flag later wakes them as this call would have.
    std::vector<GameObject*> Instantiate(const std::string& file, Transform* parent, Scene* scene,
                                         bool activateRoots = true) const;

private:
    void CheckReferences(ReadContext& ctx) const;
    const TemplateNode* FindNode(const std::string& path) const;

    Kind kind_ = Kind::Template;
    std::vector<TemplateNode> roots_;
};

// A ".prefab" file: one object tree, instantiated as often as needed.
class Template final : public Asset {
public:
    static const AssetType& StaticType();

    // Builds the tree under parent (keeping the template's local pose) or as a root of scene
    // (the active scene when null), wires the references and returns the root.
    GameObject* Instantiate(Transform* parent = nullptr, Scene* scene = nullptr) const;
    // The same, but the root stays inactive: GameObject::SetActive(Root().active) later wakes
    // it exactly as Instantiate would have. For instances built ahead of their use.
    GameObject* InstantiateInactive(Transform* parent = nullptr, Scene* scene = nullptr) const;
    const TemplateNode& Root() const { return tree_.Roots().front(); }

private:
    explicit Template(ObjectTree tree) : tree_(std::move(tree)) {}
    static std::unique_ptr<Asset> Load(const AssetSource& source);

    ObjectTree tree_;
};

}  // namespace engine
