#pragma once

namespace engine {

class GameObject;
class Transform;

// Makes a copy of an object and everything below it at run time, the way a template makes its
// objects: names, layers, active flags, local poses and every component whose type the
// ComponentRegistry can copy, with its content fields. A reference held by a copied component
// to an object, transform or component inside the copied tree points at the copy's
// counterpart; a reference to anything outside stays as it is. Components without a copyable
// type (added by code, or read by a reader of their own) are left out, and so is whatever was
// wired up by code rather than by content, such as an event trigger's listeners.
class ObjectCloner {
public:
    // The copy is built inactive and then takes the original's own active flag, so Awake and
    // OnEnable see finished components. It goes under parent (keeping the original's local
    // pose) or, for a null parent, becomes a root of the original's scene.
    static GameObject* Clone(const GameObject& original, Transform* parent);

private:
    ObjectCloner() = delete;
};

}  // namespace engine
