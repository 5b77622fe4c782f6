/*
 * Turns a contact point into a short tilt of the car's body. Both collision events end in
 * StartTilt, which stores the angle, the timer and the axis; the frame update then plays them out.
 * A new contact during a tilt overwrites all three, so tilts restart and do not add up.
 */
#include "game/car/player/PlayerCarCollideBodyRotateHandler.h"

#include "engine/math/Mathf.h"
#include "engine/math/Quat.h"
#include "engine/scene/Transform.h"
#include "game/car/CarCollideProperty.h"
#include "game/car/CarStaticObstacleCollideDetector.h"
#include "game/car/PlayerCarSetting.h"
#include "game/car/player/PlayerCarCollideOtherCarHandle.h"
#include "game/events/PlayerCarCollideEvents.h"

namespace game {

void PlayerCarCollideBodyRotateHandler::OnComponentAttach() {
    SpecificEntityComponentBase::OnComponentAttach();
    collideProperty_ = &OwnerEntityType()->PlayerCarSetting().CollideProperty();
    SubscribeInnerEvent(
        OnPlayerCollideOtherCarInnerEventArgs::UniqueId(),
        EventHandler::Create<&PlayerCarCollideBodyRotateHandler::OnPlayerCollideOtherCar>(this));
    SubscribeInnerEvent(
        OnObstacleCollideInnerEventArgs::UniqueId(),
        EventHandler::Create<&PlayerCarCollideBodyRotateHandler::OnObstacleCollide>(this));
}

void PlayerCarCollideBodyRotateHandler::OnComponentDetach() {
    UnSubscribeInnerEvent(
        OnPlayerCollideOtherCarInnerEventArgs::UniqueId(),
        EventHandler::Create<&PlayerCarCollideBodyRotateHandler::OnPlayerCollideOtherCar>(this));
    UnSubscribeInnerEvent(
        OnObstacleCollideInnerEventArgs::UniqueId(),
        EventHandler::Create<&PlayerCarCollideBodyRotateHandler::OnObstacleCollide>(this));
    // Cleared only after both handlers are unsubscribed, because StartTilt reads it without a null
    // check.
    collideProperty_ = nullptr;
    SpecificEntityComponentBase::OnComponentDetach();
}

void PlayerCarCollideBodyRotateHandler::OnPlayerCollideOtherCar(void* sender,
                                                                framework::GameEventArgs& e) {
    const auto& hit = static_cast<OnPlayerCollideOtherCarInnerEventArgs&>(e);
    StartTilt(hit.CollideOtherCarHandle()->CollidePoint());
}

void PlayerCarCollideBodyRotateHandler::OnObstacleCollide(void* sender,
                                                          framework::GameEventArgs& e) {
    const auto& hit = static_cast<OnObstacleCollideInnerEventArgs&>(e);
    // GetCollideInfo fills both values, but the tilt needs only the point.
    engine::Vector3 point(0.0f);
    engine::Vector3 normal(0.0f);
    hit.ObstacleCollideDetector()->GetCollideInfo(point, normal);
    StartTilt(point);
}

// The axis is horizontal and at right angles to the direction of the contact. An offset of (1,
// 0.5, 2) from the root gives (2, 0, -1): the height drops out, and an offset with height alone
// gives a zero axis.
void PlayerCarCollideBodyRotateHandler::StartTilt(const engine::Vector3& contactPoint) {
    const engine::Transform* root = OwnerEntityType()->CachedTransform();
    startRotateAngle_ = collideProperty_->AfterCollideBodyRotateAngle();
    resetRotateTimer_ = collideProperty_->CollideBodyRotateResetDuration();
    const engine::Vector3 axis =
        glm::cross(contactPoint - root->Position(), engine::Vector3(0.0f, -1.0f, 0.0f));
    // Kept in local space so that the axis turns with the car while the tilt fades. Its length
    // does not matter, since the update normalises it.
    rotateLocalAxis_ = root->InverseTransformDirection(axis);
}

void PlayerCarCollideBodyRotateHandler::OnEntityUpdate(float elapseSeconds,
                                                       float realElapseSeconds) {
    if (engine::Mathf::Approximately(elapseSeconds, 0.0f)) {
        return;
    }
    // The timer may run on below 0, which simply means no tilt. A reset duration of 0 goes
    // negative in the first frame with time in it, so such a tilt is never shown.
    resetRotateTimer_ -= elapseSeconds;
    engine::Transform* body = OwnerEntityType()->BodyRoot();
    // A contact straight above or below the root gives no axis to tilt about.
    if (resetRotateTimer_ < 0.0f || body == nullptr ||
        glm::dot(rotateLocalAxis_, rotateLocalAxis_) == 0.0f) {
        return;
    }
    const float duration = collideProperty_->CollideBodyRotateResetDuration();
    // With a duration of 0.4 s and 0.1 s left, t is 0.75, and a start angle of 20 degrees has
    // fallen to 5. The check on the duration prevents a division by 0.
    const float t = duration > 0.0f ? 1.0f - resetRotateTimer_ / duration : 1.0f;
    const float angle = engine::Mathf::Lerp(startRotateAngle_, 0.0f, t);
    // Multiplied from the left, the tilt is applied after the rotation the body already has, about
    // an axis in its parent's space.
    body->SetLocalRotation(engine::Quat::AngleAxis(angle, glm::normalize(rotateLocalAxis_)) *
                           body->LocalRotation());
}

}  // namespace game
