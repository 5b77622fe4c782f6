#pragma once

#include <string>

namespace game {

// Placeholder with what the hub calls; the entity model replaces it.
class GameEntityLogic {
public:
    virtual ~GameEntityLogic() = default;
    std::string Name() const { return name_; }
    virtual void OnLateUpdate(float elapseSeconds, float realElapseSeconds) {}
    virtual void OnFixedUpdate(float elapseSeconds, float realElapseSeconds) {}

private:
    std::string name_;
};

}  // namespace game
