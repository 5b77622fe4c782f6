/*
 * Turns the control input's target X into one step of the car root per frame, leaving Y and Z as
 * they are. The remaining distance selects the speed, and the speed frozen outside the slow-down
 * zone is carried between frames as the starting value for slowing down inside it.
 */
#include "game/car/CarSideMovement.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Vec3.h"
#include "engine/scene/Transform.h"
#include "game/car/CarControlInput.h"

namespace game {

void CarSideMovement::OnEntityUpdate(float elapseSeconds, float realElapseSeconds) {
    if (engine::Mathf::Approximately(elapseSeconds, 0.0f)) {
        return;
    }
    // Looked up every frame: inputs come and go during a race (the finish line takes the
    // player's away).
    const auto* input = GetEntityComponent<CarControlInput>(CarControlInput::UniqueId());
    if (input == nullptr) {
        return;
    }
    engine::Transform* root = OwnerTransform();
    const float targetX = input->ControlPositionX();
    const engine::Vector3 position = root->Position();
    const float distance = std::fabs(targetX - position.x);
    if (engine::Mathf::Approximately(distance, 0.0f)) {
        return;
    }

    const CarBaseEntity& car = *OwnerEntityType();
    const float reachDuration = car.ReachSidePositionMaxDuration();
    const float decelerateDistance = car.SideSpeedStartDecelerateDistance();
    // With 10 units left and a duration of 0.2 s this is 50 units per second; it shrinks as the
    // distance does.
    const float approachSpeed = distance / reachDuration;
    // A zone width of zero takes the other branch, which also avoids dividing by it.
    if (distance <= decelerateDistance && decelerateDistance > 0.0f) {
        if (engine::Mathf::Approximately(nonDecelerateSideSpeed_, 0.0f)) {
            // A car that starts inside the zone has no frozen speed yet.
            nonDecelerateSideSpeed_ = approachSpeed;
        }
        // With a frozen speed of 25, a zone of 5 and 2.5 units left, the weight is 0.5 and the
        // speed is 13.
        sideSpeed_ =
            engine::Mathf::Lerp(nonDecelerateSideSpeed_, 1.0f,
                                1.0f - engine::Mathf::Clamp01(distance / decelerateDistance));
    } else {
        nonDecelerateSideSpeed_ = approachSpeed;
        sideSpeed_ = approachSpeed;
    }

    const engine::Vector3 target(targetX, position.y, position.z);
    // MoveTowards stops at the target, so a long frame cannot overshoot it.
    root->SetPosition(engine::Vec3::MoveTowards(position, target, sideSpeed_ * elapseSeconds));
}

// A zero frozen speed means none has been taken yet, so the next update inside the zone takes a
// fresh one.
void CarSideMovement::Clear() {
    nonDecelerateSideSpeed_ = 0.0f;
    sideSpeed_ = 0.0f;
}

}  // namespace game
