/*
 * Advances the car root along world Z by speed times elapsed time, then raises the result to a
 * floor behind the chase point when that component exists. The speed is looked up through the id
 * the updaters share, so a handover between them needs no change here.
 */
#include "game/car/player/PlayerCarForwardMovement.h"

#include <algorithm>

#include "engine/scene/Transform.h"
#include "game/car/CarSpeedProperty.h"
#include "game/car/player/PlayerCarChasePositionEvaluate.h"
#include "game/car/player/PlayerCarForwardSpeedUpdater.h"

namespace game {

void PlayerCarForwardMovement::OnEntityUpdate(float elapseSeconds, float realElapseSeconds) {
    PlayerCarEntity* car = OwnerEntityType();
    auto* updater =
        car->GetComponent<PlayerCarForwardSpeedUpdater>(PlayerCarForwardSpeedUpdater::UniqueId());
    // Without an updater, as after the car has stopped past the finish line, the position is left
    // alone, floor included.
    if (updater == nullptr) {
        return;
    }
    engine::Transform* root = car->CachedTransform();
    const engine::Vector3 forward(0.0f, 0.0f, 1.0f);
    engine::Vector3 position =
        root->Position() + forward * (updater->RealForwardSpeed() * elapseSeconds);
    auto* chase = car->GetComponent<PlayerCarChasePositionEvaluate>(
        PlayerCarChasePositionEvaluate::UniqueId());
    // With a chase Z of 100 and a distance of 8 the floor is 92: a car computed at 90 is placed at
    // 92, one at 95 stays.
    if (chase != nullptr) {
        // Only a floor: a boosted car may run as far ahead as it likes.
        position.z =
            std::max(position.z,
                     chase->EvaluatePositionZ() -
                         car->PlayerCarSetting().SpeedProperty().MAXBehindChasePositionDistance());
    }
    root->SetPosition(position);
}

}  // namespace game
