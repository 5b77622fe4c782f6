#pragma once

namespace game {

class CameraNormalFollowProperty;

// What the player car's components ask of the level camera that follows the car. The camera
// sits above the car, so the car knows only this interface; the level camera system implements
// it and installs itself while it is registered.
class IPlayerCarCameraLink {
public:
    // The current camera's normal-follow settings; null without a camera.
    virtual const CameraNormalFollowProperty* NormalFollowProperty() const = 0;
    // The car crossed the finish line: the camera switches to following the braking car.
    virtual void OnPlayerCarReachFinishLine() = 0;

protected:
    ~IPlayerCarCameraLink() = default;
};

// The installed link, if any.
class PlayerCarCameraLink {
public:
    static IPlayerCarCameraLink* Current() { return current_; }
    static void Install(IPlayerCarCameraLink* link) { current_ = link; }
    // Only the installed link can take itself out, so a leaving one cannot remove its successor.
    static void Uninstall(const IPlayerCarCameraLink* link) {
        if (current_ == link) {
            current_ = nullptr;
        }
    }

private:
    PlayerCarCameraLink() = delete;

    static inline IPlayerCarCameraLink* current_ = nullptr;
};

}  // namespace game
