/*
 * Moves one point along world Z each frame by its own speed, but no farther back than an allowed
 * lag behind the car. The update works in a fixed order: it moves the point, then settles a
 * pending acceleration strip, then picks the speed for the next frame. The strip event only raises
 * a flag, so the lag is widened in the update against the freshly moved point.
 */
#include "game/car/player/PlayerCarChasePositionEvaluate.h"

#include <algorithm>

#include "engine/math/Mathf.h"
#include "engine/scene/Transform.h"
#include "game/car/CarSpeedProperty.h"
#include "game/car/player/PlayerCarCameraLink.h"
#include "game/data/CameraNormalFollowProperty.h"
#include "game/events/AccelerationAreaEvents.h"

namespace game {

// Attach and detach both build the handler here, so subscribing and unsubscribing name the same
// method and object.
PlayerCarChasePositionEvaluate::EventHandler PlayerCarChasePositionEvaluate::SpeedUpHandler() {
    return EventHandler::Create<&PlayerCarChasePositionEvaluate::OnCollideAccelerationArea>(this);
}

void PlayerCarChasePositionEvaluate::OnComponentAttach() {
    SpecificEntityComponentBase::OnComponentAttach();
    PlayerCarEntity* car = OwnerEntityType();
    static const CameraNormalFollowProperty defaults;
    const IPlayerCarCameraLink* camera = PlayerCarCameraLink::Current();
    const CameraNormalFollowProperty* current =
        camera != nullptr ? camera->NormalFollowProperty() : nullptr;
    // The record is read only during this call and its three values are copied, so a camera that
    // leaves or changes later does not affect an attached point.
    const CameraNormalFollowProperty& follow = current != nullptr ? *current : defaults;
    speedUpCarMaxDistanceFromCurrentPosition_ = follow.SpeedUpCarMaxDistanceFromCurrentPosition();
    chaseBestPositionMaxSpeedIncrement_ = follow.ChaseBestPositionMaxSpeedIncrement();
    chaseBestPositionAcceleration_ = follow.ChaseBestPositionAcceleration();

    evaluatePositionZ_ = car->CachedTransform()->Position().z;
    speedUpMaxDistanceAwayFromCar_ = speedUpCarMaxDistanceFromCurrentPosition_;
    chasePointSpeed_ = car->PlayerCarSetting().SpeedProperty().NormalMaxForwardSpeed();
    SubscribeInnerEvent(OnCollideAccelerationAreaInnerEventArgs::UniqueId(), SpeedUpHandler());
}

void PlayerCarChasePositionEvaluate::OnComponentDetach() {
    UnSubscribeInnerEvent(OnCollideAccelerationAreaInnerEventArgs::UniqueId(), SpeedUpHandler());
    SpecificEntityComponentBase::OnComponentDetach();
}

// Several strips touched before one update count as a single boost.
void PlayerCarChasePositionEvaluate::OnCollideAccelerationArea(void* sender,
                                                               framework::GameEventArgs& e) {
    carSpeedUpTrigger_ = true;
}

void PlayerCarChasePositionEvaluate::OnEntityUpdate(float elapseSeconds, float realElapseSeconds) {
    PlayerCarEntity* car = OwnerEntityType();
    const float normalMaxForwardSpeed =
        car->PlayerCarSetting().SpeedProperty().NormalMaxForwardSpeed();
    const float carZ = car->CachedTransform()->Position().z;

    // The larger Z wins. A point at 100 running 30 per second for 0.1 s reaches 103; with the car
    // at 110 and a lag of 5 it is pulled on to 105.
    evaluatePositionZ_ = std::max(evaluatePositionZ_ + chasePointSpeed_ * elapseSeconds,
                                  carZ - speedUpMaxDistanceAwayFromCar_);

    if (carSpeedUpTrigger_) {
        // The lead a boost is about to open is allowed, so taking a strip does not drag the
        // point (and the camera on it) forward at once.
        const float gap = carZ - evaluatePositionZ_;
        // With a base distance of 10, a car 4 ahead gets a lag of 14, and a car behind the point
        // gets 10. The value then stays until the next strip.
        speedUpMaxDistanceAwayFromCar_ = gap < 0.0f
                                             ? speedUpCarMaxDistanceFromCurrentPosition_
                                             : gap + speedUpCarMaxDistanceFromCurrentPosition_;
        carSpeedUpTrigger_ = false;
    }

    if (carZ - evaluatePositionZ_ > kAheadTolerance) {
        chasePointSpeed_ = engine::Mathf::MoveTowards(
            chasePointSpeed_, normalMaxForwardSpeed + chaseBestPositionMaxSpeedIncrement_,
            chaseBestPositionAcceleration_ * elapseSeconds);
    } else {
        // Once the car is level or behind, the extra speed is dropped at once rather than eased
        // off.
        chasePointSpeed_ = normalMaxForwardSpeed;
    }
}

}  // namespace game
