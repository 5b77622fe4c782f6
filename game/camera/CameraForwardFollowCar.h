#pragma once

#include "framework/event/GameEventArgs.h"
#include "game/camera/CameraForwardFollow.h"
#include "game/kernel/LifeToken.h"

namespace game {

class PlayerCarEntity;

// Keeps the camera a fixed distance along Z from the target car, for as long as the car
// drives forward. When the player car's start ramp ends it hands over to a chase-point follow.
class CameraForwardFollowCar : public CameraForwardFollow {
public:
    using EventHandler = framework::EventHandler<framework::GameEventArgs>;

    // Camera Z minus target Z; set it before attaching.
    float InitOffsetZ() const { return initOffsetZ_; }
    void SetInitOffsetZ(float value) { initOffsetZ_ = value; }

    void OnComponentAttach() override;
    void OnComponentDetach() override;
    void OnEntityLateUpdate(float elapseSeconds, float realElapseSeconds) override;

private:
    EventHandler StartBoostEndHandler();
    void OnPlayerCarStartBoostEnd(void* sender, framework::GameEventArgs& e);

    float initOffsetZ_ = 0.0f;
    // The player car whose channel this follow listens on, while it lives.
    PlayerCarEntity* listenedCar_ = nullptr;
    LifeToken::Watcher listenedCarLife_;
};

}  // namespace game
