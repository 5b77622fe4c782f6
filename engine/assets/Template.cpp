/*
 * Parses object trees from JSON and builds live objects from them. Parsing checks component fields
 * but keeps the JSON, because the fields are read again into each new component during
 * Instantiate. References gather in the ReadContext as fields are read: parsing checks only that
 * each path exists in the tree, while instantiating resolves it to a live object and binds it.
 * FindNode walks nodes and Instantiate walks transforms, so a change to the path rules has to be
 * made in both.
 */
#include "engine/assets/Template.h"

#include <filesystem>

#include "engine/assets/AssetError.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/math/Quat.h"
#include "engine/scene/GameObject.h"

namespace engine {
namespace {

// Where Problem returns, a bad entry is skipped and the loop goes on, so one pass can report on
// the whole array.
void ParseComponents(const Json& json, TemplateNode& node, ReadContext& ctx) {
    if (!json.is_array()) {
        ctx.Problem("expected an array of components");
        return;
    }
    for (std::size_t i = 0; i < json.size(); ++i) {
        auto scope = ctx.Index(i);
        const Json& entry = json[i];
        if (!entry.is_object()) {
            ctx.Problem("expected a component {\"type\": \"...\", ...fields}");
            continue;
        }
        const auto typeIt = entry.find("type");
        if (typeIt == entry.end() || !typeIt->is_string()) {
            auto typeScope = ctx.Key("type");
            ctx.Problem("expected the component type's name");
            continue;
        }
        const std::string& name = typeIt->get_ref<const std::string&>();
        const ComponentType* type = ComponentRegistry::Instance().Find(name);
        if (type == nullptr) {
            auto typeScope = ctx.Key("type");
            ctx.Problem("unknown component type \"" + name + "\"");
            continue;
        }
        // This key belongs to the template layer and not to the component's own fields, so its
        // shape is checked here and BuildNode applies it later.
        if (const auto enabledIt = entry.find("enabled"); enabledIt != entry.end()) {
            auto enabledScope = ctx.Key("enabled");
            if (!type->IsBehaviour()) {
                ctx.Problem(name + " is not a behaviour and cannot be disabled");
            } else if (!enabledIt->is_boolean()) {
                ctx.Problem("expected true or false");
            }
        }
        type->CheckFields(entry, ctx);
        // The entry is kept even when its fields had problems. Its JSON is copied, since the
        // parsed document does not outlive loading.
        node.components.push_back(TemplateComponent{type, entry});
    }
}

// Recursive, so nesting in the file becomes call depth. The default name is set before the fields
// are read and survives when "name" is absent: an unnamed root of Crate.prefab is called Crate, an
// unnamed child GameObject.
TemplateNode ParseNode(const Json& json, ReadContext& ctx, const std::string& defaultName) {
    TemplateNode node;
    node.name = defaultName;
    if (!json.is_object()) {
        ctx.Problem("expected an object");
        return node;
    }
    // The two keys are listed because they are not among TemplateNode's fields; they are read by
    // hand below.
    ReadRecord(json, node, ctx, {"components", "children"});
    if (node.layer < 0 || node.layer >= GameObject::kLayerCount) {
        auto scope = ctx.Key("layer");
        ctx.Problem("expected a layer from 0 to " + std::to_string(GameObject::kLayerCount - 1));
    }
    if (const auto it = json.find("components"); it != json.end()) {
        auto scope = ctx.Key("components");
        ParseComponents(*it, node, ctx);
    }
    if (const auto it = json.find("children"); it != json.end()) {
        auto scope = ctx.Key("children");
        if (!it->is_array()) {
            ctx.Problem("expected an array of objects");
        } else {
            for (std::size_t i = 0; i < it->size(); ++i) {
                auto childScope = ctx.Index(i);
                node.children.push_back(ParseNode((*it)[i], ctx, "GameObject"));
            }
        }
    }
    return node;
}

// Splits "a/b/c" into names; empty names are skipped, as Transform::Find does.
std::vector<std::string> SplitPath(const std::string& path) {
    std::vector<std::string> names;
    std::size_t start = 0;
    // The pieces of "a//b" are [0,1), [2,2) and [3,4), which gives a and b; start then becomes 5,
    // past the size of 4, and the loop ends. An empty path gives no names.
    while (start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::size_t end = slash == std::string::npos ? path.size() : slash;
        if (end > start) {
            names.push_back(path.substr(start, end - start));
        }
        start = end + 1;
    }
    return names;
}

// The first match in file order wins, so a later sibling of the same name cannot be reached by a
// path.
const TemplateNode* FindChild(const TemplateNode& node, const std::string& name) {
    for (const TemplateNode& child : node.children) {
        if (child.name == name) {
            return &child;
        }
    }
    return nullptr;
}

// Builds an object, then its components, then its children, depth first. The scopes opened on ctx
// mirror the document's keys, so a problem or pending reference carries the JSON path it came
// from. Only top objects go into built, and the caller activates or destroys just those.
GameObject* BuildNode(const TemplateNode& node, Transform* parent, Scene* scene, bool top,
                      ReadContext& ctx, std::vector<GameObject*>& built) {
    GameObject* object = GameObject::Create(node.name, parent == nullptr ? scene : nullptr);
    // The top objects stay inactive until every field and reference is in place; the others
    // take their own flag now, which an inactive top keeps from waking anything.
    object->SetActive(top ? false : node.active);
    // Recorded before the steps below can throw, so that Instantiate can destroy a half-built
    // tree.
    if (top) {
        built.push_back(object);
    }
    Transform& transform = object->GetTransform();
    if (parent != nullptr) {
        transform.SetParent(parent, false);
    }
    object->SetLayer(node.layer);
    transform.SetLocalPositionAndRotation(node.position, Quat::Euler(node.rotation));
    transform.SetLocalScale(node.scale);

    if (!node.components.empty()) {
        auto scope = ctx.Key("components");
        for (std::size_t i = 0; i < node.components.size(); ++i) {
            auto index = ctx.Index(i);
            const TemplateComponent& entry = node.components[i];
            Component* component = entry.type->AddTo(*object);
            entry.type->ReadFields(entry.json, *component, ctx);
            // ParseComponents has already looked at this key, so other shapes are passed over
            // here. The IsBehaviour test is what makes the cast below valid.
            const auto enabled = entry.json.find("enabled");
            if (enabled != entry.json.end() && enabled->is_boolean() && entry.type->IsBehaviour()) {
                static_cast<Behaviour*>(component)->SetEnabled(enabled->get<bool>());
            }
        }
    }
    if (!node.children.empty()) {
        auto scope = ctx.Key("children");
        for (std::size_t i = 0; i < node.children.size(); ++i) {
            auto index = ctx.Index(i);
            BuildNode(node.children[i], &transform, scene, false, ctx, built);
        }
    }
    return object;
}

}  // namespace

ObjectTree ObjectTree::ParseTemplate(const Json& document, ReadContext& ctx,
                                     const std::string& defaultName) {
    ObjectTree tree;
    tree.kind_ = Kind::Template;
    // References are accepted while this tree is read, and the caller's setting is put back
    // afterwards. The check follows the last node because a reference may name an object further
    // down the file.
    const bool accepts = ctx.AcceptsReferences();
    ctx.SetAcceptsReferences(true);
    tree.roots_.push_back(ParseNode(document, ctx, defaultName));
    tree.CheckReferences(ctx);
    ctx.SetAcceptsReferences(accepts);
    return tree;
}

ObjectTree ObjectTree::ParseScene(const Json& objects, ReadContext& ctx) {
    ObjectTree tree;
    tree.kind_ = Kind::Scene;
    if (!objects.is_array()) {
        ctx.Problem("expected an array of objects");
        // The result is a scene without roots, which Instantiate turns into an empty list.
        return tree;
    }
    const bool accepts = ctx.AcceptsReferences();
    ctx.SetAcceptsReferences(true);
    for (std::size_t i = 0; i < objects.size(); ++i) {
        auto scope = ctx.Index(i);
        tree.roots_.push_back(ParseNode(objects[i], ctx, "GameObject"));
    }
    tree.CheckReferences(ctx);
    ctx.SetAcceptsReferences(accepts);
    return tree;
}

// In a template "Arm/Hand" goes from the single root to its child Arm and on to Hand; in a scene
// Arm has to be a root itself. An empty path means the root of a template but names nothing in a
// scene.
const TemplateNode* ObjectTree::FindNode(const std::string& path) const {
    const std::vector<std::string> names = SplitPath(path);
    const TemplateNode* node = nullptr;
    std::size_t first = 0;
    if (kind_ == Kind::Template) {
        node = roots_.empty() ? nullptr : &roots_.front();
    } else {
        if (names.empty()) {
            return nullptr;
        }
        for (const TemplateNode& root : roots_) {
            if (root.name == names.front()) {
                node = &root;
                break;
            }
        }
        // The first name was used up in choosing the root.
        first = 1;
    }
    for (std::size_t i = first; i < names.size() && node != nullptr; ++i) {
        node = FindChild(*node, names[i]);
    }
    return node;
}

void ObjectTree::CheckReferences(ReadContext& ctx) const {
    for (const PendingReference& reference : ctx.References()) {
        if (FindNode(reference.objectPath) == nullptr) {
            ctx.ProblemAt(reference.pointer, "no object at \"@" + reference.objectPath + "\"");
        }
    }
    // The fields were read into scratch values; nothing is left to bind.
    ctx.References().clear();
}

std::vector<GameObject*> ObjectTree::Instantiate(const std::string& file, Transform* parent,
                                                 Scene* scene, bool activateRoots) const {
    ReadContext ctx(file, ReadMode::Lenient);
    ctx.SetAcceptsReferences(true);
    std::vector<GameObject*> tops;
    try {
        if (kind_ == Kind::Template) {
            BuildNode(roots_.front(), parent, scene, true, ctx, tops);
        } else {
            auto scope = ctx.Key("objects");
            for (std::size_t i = 0; i < roots_.size(); ++i) {
                auto index = ctx.Index(i);
                BuildNode(roots_[i], parent, scene, true, ctx, tops);
            }
        }
        // Binding waits until all roots are built, so a reference may point forwards or into
        // another root.
        for (const PendingReference& reference : ctx.References()) {
            const std::vector<std::string> names = SplitPath(reference.objectPath);
            Transform* target = nullptr;
            std::size_t first = 0;
            if (kind_ == Kind::Template) {
                target = &tops.front()->GetTransform();
            } else if (!names.empty()) {
                for (GameObject* top : tops) {
                    if (top->Name() == names.front()) {
                        target = &top->GetTransform();
                        break;
                    }
                }
                first = 1;
            }
            for (std::size_t i = first; i < names.size() && target != nullptr; ++i) {
                target = target->Find(names[i]);
            }
            if (target == nullptr) {
                ctx.ProblemAt(reference.pointer, "no object at \"@" + reference.objectPath + "\"");
                continue;
            }
            // bind answers with an empty string on success and otherwise with the reason, which is
            // put after the path in the report.
            const std::string problem = reference.bind(target->GetGameObject());
            if (!problem.empty()) {
                ctx.ProblemAt(reference.pointer, "\"@" + reference.objectPath + "\" " + problem);
            }
        }
    } catch (...) {
        for (GameObject* top : tops) {
            GameObject::Destroy(top);
        }
        throw;
    }
    if (activateRoots) {
        // tops and roots_ run in parallel, since each BuildNode call above adds exactly one top,
        // in root order. Activation comes after all binding because waking the first root may
        // already use objects of the second.
        for (std::size_t i = 0; i < tops.size(); ++i) {
            tops[i]->SetActive(roots_[i].active);
        }
    }
    return tops;
}

const AssetType& Template::StaticType() {
    static const AssetType type("template", {".prefab"}, &Load);
    return type;
}

std::unique_ptr<Asset> Template::Load(const AssetSource& source) {
    ReadContext ctx(source.path, source.mode, source.problems);
    const Json document = ParseJson(source.Text(), source.path);
    // An unnamed root takes the file's name, as a dragged-in template would.
    const std::string stem = std::filesystem::path(source.path).stem().string();
    return std::unique_ptr<Asset>(new Template(ObjectTree::ParseTemplate(document, ctx, stem)));
}

GameObject* Template::Instantiate(Transform* parent, Scene* scene) const {
    // front() is valid because ParseTemplate stores exactly one root, even for a document of the
    // wrong shape, and one root gives one top.
    return tree_.Instantiate(Path(), parent, scene).front();
}

GameObject* Template::InstantiateInactive(Transform* parent, Scene* scene) const {
    return tree_.Instantiate(Path(), parent, scene, false).front();
}

}  // namespace engine
