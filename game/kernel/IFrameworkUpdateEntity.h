#pragma once

#include <string>

namespace game {

// What the hub's late and fixed passes call on an entity that joined them. The entity logic
// implements it, so the hub needs to know nothing else of entities.
class IFrameworkUpdateEntity {
public:
    virtual void OnLateUpdate(float elapseSeconds, float realElapseSeconds) = 0;
    virtual void OnFixedUpdate(float elapseSeconds, float realElapseSeconds) = 0;
    // The entity's name, for the hub's error messages.
    virtual const std::string& FrameworkUpdateEntityName() const = 0;

protected:
    ~IFrameworkUpdateEntity() = default;
};

}  // namespace game
