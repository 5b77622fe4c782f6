#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace engine {

class Scene;

// A node of the scene: a name, a layer, an active flag, a transform and components. Objects
// are owned by the World; create them with Create() and end them with Destroy(), which takes
// effect at the end of the frame so that nothing on the call stack is freed under it.
class GameObject {
public:
    static constexpr int kLayerCount = 32;

    // Creates an active object at the origin in the given scene (the active scene when null).
    static GameObject* Create(std::string name = "GameObject", Scene* scene = nullptr);
    // Deferred: the object, its children and their components go at the end of the frame.
    static void Destroy(GameObject* object);

    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    int Layer() const { return layer_; }
    // Layers outside 0..31 are clamped; physics masks have 32 bits.
    void SetLayer(int layer);
    std::uint64_t InstanceId() const { return instanceId_; }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool IsDestroying() const { return destroying_; }

    Transform& GetTransform() { return transform_; }
    const Transform& GetTransform() const { return transform_; }
    // The scene of the root of this object's hierarchy.
    Scene* GetScene() const;

    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "T must be a Component");
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        AttachComponent(std::move(component));
        return raw;
    }

    // First component of type T (or derived) that is not being destroyed; nullptr if none.
    template <typename T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (!c->destroying_) {
                if (auto* typed = dynamic_cast<T*>(c.get())) {
                    return typed;
                }
            }
        }
        return nullptr;
    }

    template <typename T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : components_) {
            if (!c->destroying_) {
                if (auto* typed = dynamic_cast<T*>(c.get())) {
                    out.push_back(typed);
                }
            }
        }
    }

    // Depth-first, this object first. Inactive objects are skipped unless includeInactive.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) {
            return nullptr;
        }
        if (T* own = GetComponent<T>()) {
            return own;
        }
        for (const Transform* child : transform_.Children()) {
            if (T* found = child->GetGameObject().GetComponentInChildren<T>(includeInactive)) {
                return found;
            }
        }
        return nullptr;
    }

    template <typename T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) {
            return;
        }
        GetComponents<T>(out);
        for (const Transform* child : transform_.Children()) {
            child->GetGameObject().GetComponentsInChildren<T>(out, includeInactive);
        }
    }

    // Calls visit(T&) for each component GetComponentsInChildren would list, in the same
    // order, without building the list. visit must not add, remove or reparent anything.
    template <typename T, typename Visit>
    void ForEachComponentInChildren(Visit&& visit, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) {
            return;
        }
        for (const auto& c : components_) {
            if (!c->destroying_) {
                if (auto* typed = dynamic_cast<T*>(c.get())) {
                    visit(*typed);
                }
            }
        }
        for (const Transform* child : transform_.Children()) {
            child->GetGameObject().ForEachComponentInChildren<T>(visit, includeInactive);
        }
    }

    // This object first, then up the parent chain.
    template <typename T>
    T* GetComponentInParent() const {
        for (const Transform* t = &transform_; t != nullptr; t = t->Parent()) {
            if (T* found = t->GetGameObject().GetComponent<T>()) {
                return found;
            }
        }
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

private:
    friend class World;
    friend class Transform;
    friend class Component;

    GameObject(std::string name, std::uint64_t instanceId, Scene* scene);

    void AttachComponent(std::unique_ptr<Component> component);
    void OnParentChanged();
    // Recomputes activeInHierarchy_ for this subtree and runs the behaviour callbacks.
    void RefreshHierarchyActivation();
    void MarkDestroying();
    void RemoveDestroyedComponents();

    std::string name_;
    std::uint64_t instanceId_;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroying_ = false;
    // Only meaningful for root objects; children belong to the scene of their root.
    Scene* scene_;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
