#pragma once

namespace engine {

class GameObject;
class Transform;

// Something attached to a GameObject. The object owns its components; a component never
// outlives it. Destroying a component is deferred to the end of the frame, so a component may
// destroy itself from inside its own callbacks.
class Component {
public:
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& GetGameObject() const { return *gameObject_; }
    Transform& GetTransform() const;
    // True once Destroy was asked for; the component is gone at the end of the frame.
    bool IsDestroying() const { return destroying_; }

    // Deferred destruction; safe to call more than once.
    static void Destroy(Component* component);

protected:
    Component() = default;

    // Called once, right before the component is freed (object destroyed or component removed).
    virtual void OnDestroy() {}

private:
    friend class GameObject;
    friend class World;

    GameObject* gameObject_ = nullptr;
    bool destroying_ = false;
};

}  // namespace engine
