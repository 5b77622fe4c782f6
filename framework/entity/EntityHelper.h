#pragma once

namespace engine {
class GameObject;
}

namespace framework {

class Entity;
class IEntityGroup;

// How the entity manager turns a freshly built instance into an entity. The default parents
// the instance under its group's object and uses the Entity on the instance's root, adding a
// plain one when the template carries none.
class EntityHelper {
public:
    virtual ~EntityHelper() = default;
    // Null when the instance cannot be an entity; the manager then reports a show failure.
    virtual Entity* CreateEntity(engine::GameObject* instance, IEntityGroup& entityGroup);
};

}  // namespace framework
