/*
 * Picks a speed each frame from the detector's last result, publishes it for the cars behind and
 * then moves the car's root by it.
 */
#include "game/car/traffic/NpcCarForwardMovement.h"

#include <algorithm>

#include "engine/math/Vec3.h"
#include "engine/scene/Transform.h"
#include "game/car/traffic/NpcCarFrontCarDetector.h"

namespace game {

void NpcCarForwardMovement::OnComponentAttach() {
    SpecificEntityComponentBase::OnComponentAttach();
    // Set before the first update, so a follower that reads this car early gets its cruising speed
    // rather than 0.
    forwardSpeed_ = OwnerEntityType()->ForwardSpeed();
}

void NpcCarForwardMovement::OnEntityUpdate(float elapseSeconds, float realElapseSeconds) {
    NpcCarEntity* car = OwnerEntityType();
    const float cruise = car->ForwardSpeed();
    float speed = cruise;
    const auto* detector =
        GetEntityComponent<NpcCarFrontCarDetector>(NpcCarFrontCarDetector::UniqueId());
    if (detector != nullptr && detector->IsDetectedFrontCar()) {
        const auto* front = detector->DetectedFrontCar()->GetComponent<NpcCarForwardMovement>(
            NpcCarForwardMovement::UniqueId());
        // With a cruise of 10, a front car doing 6 gives 6, one doing 14 gives 10, and one without
        // this component gives 0.
        speed = std::min(front != nullptr ? front->ForwardSpeed() : 0.0f, cruise);
    }
    forwardSpeed_ = speed;
    engine::Transform* root = car->CachedTransform();
    root->SetPosition(root->Position() + engine::Vec3::Forward() * (speed * elapseSeconds));
}

void NpcCarForwardMovement::Clear() {
    forwardSpeed_ = 0.0f;
}

}  // namespace game
