/*
 * Picks the forward speed each update from one of three modes: boost, chase or cruise. The boost
 * is tested first and returns early, so the chase point is consulted only while the car has no
 * acceleration effect. Collision events merely raise a flag that the next update consumes; the
 * handler itself writes no speed.
 */
#include "game/car/player/PlayerCarInRaceForwardSpeedUpdater.h"

#include "engine/math/Mathf.h"
#include "engine/scene/Transform.h"
#include "game/car/CarCollideProperty.h"
#include "game/car/CarSpeedProperty.h"
#include "game/car/player/PlayerCarAccelerationEffect.h"
#include "game/car/player/PlayerCarChasePositionEvaluate.h"
#include "game/events/PlayerCarCollideEvents.h"

namespace game {

PlayerCarInRaceForwardSpeedUpdater::EventHandler
PlayerCarInRaceForwardSpeedUpdater::CollideHandler() {
    // Subscribing and unsubscribing both build their handler here, from the same method and
    // object, so the two calls always name the same one.
    return EventHandler::Create<&PlayerCarInRaceForwardSpeedUpdater::OnCarCollide>(this);
}

void PlayerCarInRaceForwardSpeedUpdater::OnComponentAttach() {
    PlayerCarForwardSpeedUpdater::OnComponentAttach();
    SubscribeInnerEvent(OnCollideRoadObstacleInnerEventArgs::UniqueId(), CollideHandler());
    SubscribeInnerEvent(OnPlayerCollideOtherCarInnerEventArgs::UniqueId(), CollideHandler());
}

void PlayerCarInRaceForwardSpeedUpdater::OnComponentDetach() {
    UnSubscribeInnerEvent(OnCollideRoadObstacleInnerEventArgs::UniqueId(), CollideHandler());
    UnSubscribeInnerEvent(OnPlayerCollideOtherCarInnerEventArgs::UniqueId(), CollideHandler());
    PlayerCarForwardSpeedUpdater::OnComponentDetach();
}

void PlayerCarInRaceForwardSpeedUpdater::OnCarCollide(void* sender, framework::GameEventArgs& e) {
    carCollideTrigger_ = true;
}

void PlayerCarInRaceForwardSpeedUpdater::OnEntityUpdate(float elapseSeconds,
                                                        float realElapseSeconds) {
    PlayerCarEntity* car = OwnerEntityType();
    const CarSpeedProperty& speed = SpeedProperty();

    // The boost closes a share of the gap each frame rather than adding a fixed step: from 20
    // towards 30 with an acceleration of 2 and frames of 0.1 s, the speed goes to 22, then 23.6.
    if (car->ContainComponent(PlayerCarAccelerationEffect::UniqueId())) {
        // A further collision restarts a running hold from zero; this frame's time is then added
        // below.
        if (carCollideTrigger_) {
            speedUpDisabledTimeCount_ = 0.0f;
            shouldSpeedUpDisabled_ = true;
            carCollideTrigger_ = false;
        } else if (!shouldSpeedUpDisabled_) {
            // Lerp caps the weight at 1, so a long frame lands on the boost speed exactly.
            SetRealForwardSpeed(engine::Mathf::Lerp(
                RealForwardSpeed(),
                speed.NormalMaxForwardSpeed() + speed.AccelerationAreaMaxForwardSpeedIncrease(),
                speed.AccelerationAreaForwardAcceleration() * elapseSeconds));
            return;
        }
        // The collision's speed stands until the hold runs out.
        speedUpDisabledTimeCount_ += elapseSeconds;
        // Strictly greater: with a hold of 1 s and frames of 0.25 s, the fourth frame reaches 1.0
        // and still holds, and the fifth ends it at 1.25. That frame returns without raising the
        // speed, so the boost resumes one update later.
        if (speedUpDisabledTimeCount_ >
            car->PlayerCarSetting().CollideProperty().CollideDisableSpeedUpTime()) {
            shouldSpeedUpDisabled_ = false;
            speedUpDisabledTimeCount_ = 0.0f;
        }
        return;
    }

    // A collision outside a boost only leaves the speed it set.
    carCollideTrigger_ = false;
    // An old hold must not carry over into the next boost. The timer can stay as it is, because
    // the collision that starts a hold zeroes it.
    shouldSpeedUpDisabled_ = false;
    auto* chase = car->GetComponent<PlayerCarChasePositionEvaluate>(
        PlayerCarChasePositionEvaluate::UniqueId());
    if (chase == nullptr) {
        return;
    }
    const float carZ = car->CachedTransform()->Position().z;
    // With the chase point at 50 the limit is 49.995: a car at 49.9 is pulled, one at 49.996
    // counts as caught up.
    if (carZ < chase->EvaluatePositionZ() - kChasePositionTolerance) {
        SetRealForwardSpeed(
            engine::Mathf::MoveTowards(RealForwardSpeed(), speed.ChasePositionMaxForwardSpeed(),
                                       speed.ChasePositionForwardAcceleration() * elapseSeconds));
        inChaseStatus_ = true;
    } else if (inChaseStatus_) {
        // Caught up: back to cruising at once, so the car does not overtake the point by much.
        inChaseStatus_ = false;
        SetRealForwardSpeed(speed.NormalMaxForwardSpeed());
    } else {
        // MoveTowards works both ways and stops at its target, so this also brings down a speed
        // left high by a boost, by at most acceleration times elapsed time per frame.
        SetRealForwardSpeed(
            engine::Mathf::MoveTowards(RealForwardSpeed(), speed.NormalMaxForwardSpeed(),
                                       speed.NormalForwardAcceleration() * elapseSeconds));
    }
}

}  // namespace game
