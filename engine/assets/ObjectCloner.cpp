/*
 * Copies an object tree at run time, leaving out components that can't be copied. BuildCopy makes
 * the objects and components and records the address of each original with that of its copy; Clone
 * then copies fields through a remap that looks references up in that table. The top is kept
 * inactive until this is done, so the table must be complete before the first CopyFields.
 */
#include "engine/assets/ObjectCloner.h"

#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/RecordCopy.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {

struct CopiedComponent {
    const ComponentType* type;
    const Component* from;
    Component* to;
};

// Builds the objects and adds the components; fields come once every counterpart exists.
GameObject* BuildCopy(const GameObject& original, Transform* parent, Scene* scene, bool top,
                      std::unordered_map<const void*, const void*>& counterparts,
                      std::vector<CopiedComponent>& components) {
    GameObject* copy = GameObject::Create(original.Name(), parent == nullptr ? scene : nullptr);
    // Children can take their own flag at once, because the inactive top keeps the whole copy
    // inactive.
    copy->SetActive(top ? false : original.ActiveSelf());
    Transform& transform = copy->GetTransform();
    if (parent != nullptr) {
        transform.SetParent(parent, false);
    }
    copy->SetLayer(original.Layer());
    const Transform& source = original.GetTransform();
    transform.SetLocalPositionAndRotation(source.LocalPosition(), source.LocalRotation());
    transform.SetLocalScale(source.LocalScale());
    counterparts[&original] = copy;
    // The transform gets an entry of its own, since a reference may point at it instead of its
    // object.
    counterparts[&source] = &transform;

    for (const auto& component : original.Components()) {
        if (component->IsDestroying()) {
            continue;
        }
        const ComponentType* type =
            ComponentRegistry::Instance().Find(std::type_index(typeid(*component)));
        if (type == nullptr || !type->CanCopy()) {
            // With no table entry either, a reference to a skipped component keeps pointing at the
            // original's.
            continue;
        }
        Component* added = type->AddTo(*copy);
        // The table compares bare addresses, so the key is fixed as the Component address.
        counterparts[static_cast<const Component*>(component.get())] = added;
        components.push_back(CopiedComponent{type, component.get(), added});
    }
    for (const Transform* child : source.Children()) {
        // Objects already being destroyed are left out together with everything below them.
        if (!child->GetGameObject().IsDestroying()) {
            BuildCopy(child->GetGameObject(), &transform, scene, false, counterparts, components);
        }
    }
    return copy;
}

}  // namespace

GameObject* ObjectCloner::Clone(const GameObject& original, Transform* parent) {
    std::unordered_map<const void*, const void*> counterparts;
    std::vector<CopiedComponent> components;
    GameObject* copy =
        BuildCopy(original, parent, original.GetScene(), true, counterparts, components);
    // Targets outside the tree, and null, are not in the table and come back unchanged. The lambda
    // holds the table by reference, so remap must not outlive it.
    const ReferenceRemap remap([&counterparts](const void* target) -> const void* {
        const auto it = counterparts.find(target);
        return it != counterparts.end() ? it->second : target;
    });
    for (const CopiedComponent& entry : components) {
        entry.type->CopyFields(*entry.from, *entry.to, remap);
        if (entry.type->IsBehaviour()) {
            // The casts rely on IsBehaviour, which AddType derives from the C++ type.
            static_cast<Behaviour*>(entry.to)->SetEnabled(
                static_cast<const Behaviour*>(entry.from)->Enabled());
        }
    }
    copy->SetActive(original.ActiveSelf());
    return copy;
}

}  // namespace engine
