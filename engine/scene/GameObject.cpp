/*
 * Keeps activation, scene membership and destruction consistent across a tree of objects. A change
 * of active flag or parent recomputes the effective active state from the top down and wakes,
 * enables or disables behaviours on the way. Destruction only sets flags at first; the World is
 * told, and flagged components are erased later.
 */
#include "engine/scene/GameObject.h"

#include <algorithm>

#include "engine/scene/World.h"

namespace engine {

GameObject* GameObject::Create(std::string name, Scene* scene) {
    return World::Instance().AddObject(std::move(name), scene);
}

void GameObject::Destroy(GameObject* object) {
    if (object == nullptr || object->destroying_) {
        return;
    }
    // Flags the whole subtree at once, so component lookups skip it for the rest of the frame
    // although nothing is freed yet.
    object->MarkDestroying();
    World::Instance().QueueObjectDestroy();
}

GameObject::GameObject(std::string name, std::uint64_t instanceId, Scene* scene)
    : name_(std::move(name)), instanceId_(instanceId), scene_(scene), transform_(*this) {}

GameObject::~GameObject() {
    // Components may look at their object while they go, so free them before the transform.
    components_.clear();
}

void GameObject::SetLayer(int layer) {
    // Layer 40 becomes 31 and layer -1 becomes 0.
    layer_ = std::clamp(layer, 0, kLayerCount - 1);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) {
        return;
    }
    activeSelf_ = active;
    RefreshHierarchyActivation();
}

Scene* GameObject::GetScene() const {
    const Transform* t = &transform_;
    while (t->Parent() != nullptr) {
        t = t->Parent();
    }
    // Only the root's pointer counts, since a child's own is cleared when it is parented.
    return t->GetGameObject().scene_;
}

void GameObject::AttachComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->gameObject_ = this;
    components_.push_back(std::move(component));
    if (auto* behaviour = dynamic_cast<Behaviour*>(raw)) {
        World::Instance().RegisterBehaviour(behaviour);
        behaviour->registered_ = true;
        if (activeInHierarchy_) {
            // Set before Awake, so a refresh triggered from inside Awake cannot call it a second
            // time.
            behaviour->awoken_ = true;
            behaviour->Awake();
            behaviour->RefreshActivation();
        }
    }
    // MarkDestroying ran before this component existed, so it has to be flagged separately.
    if (destroying_) {
        Component::Destroy(raw);
    }
}

void GameObject::OnParentChanged() {
    if (transform_.Parent() != nullptr) {
        // A root that becomes a child belongs to its new root's scene from now on.
        scene_ = nullptr;
    } else if (scene_ == nullptr) {
        // A former child lost its scene when it was parented, so it joins the active scene, not
        // the one of its old root.
        scene_ = World::Instance().ActiveScene();
    }
    RefreshHierarchyActivation();
}

void GameObject::RefreshHierarchyActivation() {
    const Transform* parent = transform_.Parent();
    const bool parentActive = parent == nullptr || parent->GetGameObject().activeInHierarchy_;
    // Must be settled before the children are visited, because each child reads its parent's flag:
    // under an inactive parent, a child with activeSelf_ true still ends up inactive.
    activeInHierarchy_ = activeSelf_ && parentActive;
    // Iterate by index: OnEnable may add components to this object.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        auto* behaviour = dynamic_cast<Behaviour*>(components_[i].get());
        if (behaviour == nullptr || behaviour->destroying_) {
            continue;
        }
        if (activeInHierarchy_ && !behaviour->awoken_) {
            behaviour->awoken_ = true;
            behaviour->Awake();
        }
        behaviour->RefreshActivation();
    }
    for (std::size_t i = 0; i < transform_.Children().size(); ++i) {
        transform_.Children()[i]->GetGameObject().RefreshHierarchyActivation();
    }
}

void GameObject::MarkDestroying() {
    destroying_ = true;
    for (auto& component : components_) {
        component->destroying_ = true;
    }
    for (Transform* child : transform_.Children()) {
        child->GetGameObject().MarkDestroying();
    }
}

void GameObject::RemoveDestroyedComponents() {
    components_.erase(
        std::remove_if(components_.begin(), components_.end(),
                       [](const std::unique_ptr<Component>& c) { return c->destroying_; }),
        components_.end());
}

}  // namespace engine
