/*
 * Turns the forward speed held by the car's current speed phase into distance, shifting the root
 * along world forward once per update.
 */
#include "game/car/racing/RacingNpcCarForwardMovement.h"

#include "engine/math/Vec3.h"
#include "engine/scene/Transform.h"
#include "game/car/racing/RacingNpcCarForwardSpeedUpdater.h"

namespace game {

void RacingNpcCarForwardMovement::OnEntityUpdate(float elapseSeconds, float realElapseSeconds) {
    const auto* phase = GetEntityComponent<RacingNpcCarForwardSpeedUpdater>(
        RacingNpcCarForwardSpeedUpdater::UniqueId());
    if (phase == nullptr) {
        return;
    }
    // At 50 units per second, a 0.02 s frame moves the car 1 unit.
    engine::Transform* root = OwnerEntityType()->CachedTransform();
    root->SetPosition(root->Position() +
                      engine::Vec3::Forward() * (phase->ForwardSpeed() * elapseSeconds));
}

}  // namespace game
