#include "game/car/player/PlayerCarReachFinishLineHandler.h"

#include "engine/math/Mathf.h"
#include "game/car/CarControlInput.h"
#include "game/car/CarSideMovement.h"
#include "game/car/player/PlayerCarAfterFinishLineSpeedUpdater.h"
#include "game/car/player/PlayerCarChasePositionEvaluate.h"
#include "game/car/player/PlayerCarForwardSpeedUpdater.h"

namespace game {

void PlayerCarReachFinishLineHandler::OnComponentAttach() {
    SpecificEntityComponentBase::OnComponentAttach();
    PlayerCarEntity* car = OwnerEntityType();
    auto* brake = new PlayerCarAfterFinishLineSpeedUpdater();
    if (auto* current = GetEntityComponent<PlayerCarForwardSpeedUpdater>(
            PlayerCarForwardSpeedUpdater::UniqueId())) {
        brake->CopySpeedsFrom(*current);
        // Out first: the brake takes the same id.
        car->RemoveComponent(PlayerCarForwardSpeedUpdater::UniqueId());
    }
    // Its attach works out the braking rate from the speed handed over.
    car->AddComponent(brake);
    // Steering ends; the side movement still finishes the last target.
    car->RemoveComponent(CarControlInput::UniqueId());
    car->RemoveComponent(PlayerCarChasePositionEvaluate::UniqueId());
}

void PlayerCarReachFinishLineHandler::OnEntityUpdate(float elapseSeconds, float realElapseSeconds) {
    const auto* updater =
        GetEntityComponent<PlayerCarForwardSpeedUpdater>(PlayerCarForwardSpeedUpdater::UniqueId());
    if (updater == nullptr || !engine::Mathf::Approximately(updater->RealForwardSpeed(), 0.0f)) {
        return;
    }
    PlayerCarEntity* car = OwnerEntityType();
    car->RemoveComponent(PlayerCarForwardSpeedUpdater::UniqueId());
    car->RemoveComponent(CarSideMovement::UniqueId());
    car->RemoveComponent(CarControlInput::UniqueId());
    RemoveSelf();
}

}  // namespace game
