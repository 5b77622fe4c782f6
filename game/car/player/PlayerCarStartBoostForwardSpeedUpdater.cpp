#include "game/car/player/PlayerCarStartBoostForwardSpeedUpdater.h"

#include "engine/math/Mathf.h"
#include "game/car/CarSpeedProperty.h"
#include "game/car/player/PlayerCarChasePositionEvaluate.h"
#include "game/car/player/PlayerCarInRaceForwardSpeedUpdater.h"
#include "game/events/PlayerCarStartBoostEvents.h"

namespace game {

void PlayerCarStartBoostForwardSpeedUpdater::OnEntityUpdate(float elapseSeconds,
                                                            float realElapseSeconds) {
    const CarSpeedProperty& speed = SpeedProperty();
    SetVirtualForwardSpeed(
        engine::Mathf::MoveTowards(VirtualForwardSpeed(), speed.NormalMaxForwardSpeed(),
                                   speed.NormalForwardAcceleration() * elapseSeconds));
    SetRealForwardSpeed(VirtualForwardSpeed());
    if (VirtualForwardSpeed() >= speed.NormalMaxForwardSpeed()) {
        HandOver();
    }
}

void PlayerCarStartBoostForwardSpeedUpdater::HandOver() {
    PlayerCarEntity* car = OwnerEntityType();
    auto* inRace = new PlayerCarInRaceForwardSpeedUpdater();
    inRace->CopySpeedsFrom(*this);
    // Out first: the replacement takes the same id. This object stays alive until the entity's
    // next pass, so finishing this call is safe.
    RemoveSelf();
    car->AddComponent(inRace);
    if (!car->ContainComponent(PlayerCarChasePositionEvaluate::UniqueId())) {
        car->AddComponent(new PlayerCarChasePositionEvaluate());
    }
    // The chase point exists by now, so the camera's forward follow, which hears this at once,
    // can follow it instead of the car.
    car->FireComponentInnerEvent(car, OnPlayerCarStartBoostEndInnerEventArgs::Create());
}

}  // namespace game
