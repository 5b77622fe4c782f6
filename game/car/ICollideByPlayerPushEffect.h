#pragma once

namespace engine {
class Transform;
}

namespace game {

class NpcCarCollideParameter;

// A car the player can shove aside by ramming it: traffic cars and racing opponents.
class ICollideByPlayerPushEffect {
public:
    virtual ~ICollideByPlayerPushEffect() = default;

    // The visible body, which the push swings.
    virtual engine::Transform* BodyRoot() const = 0;
    // How far and how long the push moves and swings the car.
    virtual const NpcCarCollideParameter& CollideParameter() const = 0;

protected:
    ICollideByPlayerPushEffect() = default;
    ICollideByPlayerPushEffect(const ICollideByPlayerPushEffect&) = default;
    ICollideByPlayerPushEffect& operator=(const ICollideByPlayerPushEffect&) = default;
};

}  // namespace game
