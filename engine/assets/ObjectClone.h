#pragma once

namespace engine {

class GameObject;
class Transform;

// A copy of original and everything below it, as if it had been built from a template that
// describes it as it is now: names, layers, active flags, local poses, the registered
// components with their described fields and enabled flags. References between objects of
// the tree point into the copy; references out of it are kept. The copy goes under parent
// (keeping the original's local pose), or into the original's scene when parent is null.
// Awake and OnEnable run once the whole copy is in place, and only if it is active.
// Throws std::logic_error naming the object when a component's type is not registered or
// cannot be copied; nothing is left behind then.
GameObject* CloneObject(const GameObject& original, Transform* parent);

}  // namespace engine
