/*
 * Advances the car along world Z, whichever way it faces, by the speed the current stage holds: at
 * speed 20, a frame of 0.02 seconds moves it 0.4 units.
 */
#include "game/car/enemy/EnemyCarForwardMovement.h"

#include "engine/scene/Transform.h"
#include "game/car/enemy/EnemyCarForwardSpeedUpdater.h"

namespace game {

void EnemyCarForwardMovement::OnEntityUpdate(float elapseSeconds, float realElapseSeconds) {
    const auto* stage =
        GetEntityComponent<EnemyCarForwardSpeedUpdater>(EnemyCarForwardSpeedUpdater::UniqueId());
    if (stage == nullptr) {
        return;
    }
    engine::Transform* root = OwnerEntityType()->CachedTransform();
    root->SetPosition(root->Position() + engine::Vector3(0.0f, 0.0f, 1.0f) *
                                             stage->CurrentForwardSpeed() * elapseSeconds);
}

}  // namespace game
