/*
 * Copies an object tree in two passes. BuildCopy recreates objects, transforms and components,
 * noting each pair in a CloneMap and a component list; CloneObject then copies the fields, using
 * the map to redirect references. The copied top stays inactive throughout and takes the
 * original's flag last. An exception in either pass destroys what was built and is passed on.
 */
#include "engine/assets/ObjectClone.h"

#include <stdexcept>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/assets/CloneMap.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {

struct CopiedComponent {
    const ComponentType* type;
    const Component* original;
    Component* copy;
};

GameObject* BuildCopy(const GameObject& original, Transform* parent, Scene* scene, bool top,
                      CloneMap& map, std::vector<CopiedComponent>& components,
                      GameObject*& builtTop) {
    // scene counts only without a parent. Recursive calls pass the copy's own transform as parent,
    // so only the top can use it.
    GameObject* copy = GameObject::Create(original.Name(), parent == nullptr ? scene : nullptr);
    // As a template does: the top stays inactive until every field is in place.
    copy->SetActive(top ? false : original.ActiveSelf());
    // Handed out before anything below can throw, as the return value would never reach
    // CloneObject's cleanup.
    if (top) {
        builtTop = copy;
    }
    Transform& transform = copy->GetTransform();
    if (parent != nullptr) {
        transform.SetParent(parent, false);
    }
    copy->SetLayer(original.Layer());
    const Transform& from = original.GetTransform();
    // Set after parenting, so the values are local to the new parent.
    transform.SetLocalPositionAndRotation(from.LocalPosition(), from.LocalRotation());
    transform.SetLocalScale(from.LocalScale());
    map.Add(original, *copy);

    for (const auto& component : original.Components()) {
        if (component->IsDestroying()) {
            continue;
        }
        const Component& source = *component;
        const ComponentType* type =
            ComponentRegistry::Instance().Find(std::type_index(typeid(source)));
        // One such component fails the whole clone, since a copy without it would differ from the
        // original unnoticed.
        if (type == nullptr || !type->CanCopy()) {
            throw std::logic_error("cannot clone " + original.Name() + ": its " +
                                   (type != nullptr ? type->Name() : typeid(source).name()) +
                                   " is not a component type that can be copied");
        }
        Component* added = type->AddTo(*copy);
        map.Add(source, *added);
        components.push_back(CopiedComponent{type, &source, added});
    }
    // A snapshot, in case parent lies inside the original.
    const std::vector<Transform*> children = from.Children();
    for (const Transform* child : children) {
        BuildCopy(child->GetGameObject(), &transform, scene, false, map, components, builtTop);
    }
    return copy;
}

}  // namespace

GameObject* CloneObject(const GameObject& original, Transform* parent) {
    CloneMap map;
    std::vector<CopiedComponent> components;
    GameObject* top = nullptr;
    try {
        BuildCopy(original, parent, original.GetScene(), true, map, components, top);
        // Every copy exists before any field is copied, so references may point anywhere in
        // the tree.
        for (const CopiedComponent& entry : components) {
            entry.type->CopyFields(*entry.original, *entry.copy, map);
            const auto* behaviour = dynamic_cast<const Behaviour*>(entry.original);
            if (behaviour != nullptr) {
                // The enabled flag is copied separately from the fields, and before the top is
                // activated, so a disabled behaviour is already disabled by then.
                dynamic_cast<Behaviour&>(*entry.copy).SetEnabled(behaviour->Enabled());
            }
        }
    } catch (...) {
        // top is null if creating the first object threw, and then there is nothing to destroy.
        if (top != nullptr) {
            GameObject::Destroy(top);
        }
        throw;
    }
    // Only the top needs switching: the objects below it received their own flags in BuildCopy.
    top->SetActive(original.ActiveSelf());
    return top;
}

}  // namespace engine
