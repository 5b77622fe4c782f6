#include "game/car/player/PlayerCarStartBoostForwardSpeedUpdater.h"

#include "engine/math/Mathf.h"
#include "game/camera/CameraForwardFollowChasePoint.h"
#include "game/camera/LevelCameraEntity.h"
#include "game/car/CarSpeedProperty.h"
#include "game/car/player/PlayerCarChasePositionEvaluate.h"
#include "game/car/player/PlayerCarInRaceForwardSpeedUpdater.h"
#include "game/level/LevelCameraSystem.h"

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
    // The chase point exists by now, so the camera's new follow finds it.
    LevelCameraSystem* cameras = LevelCameraSystem::Get();
    if (cameras != nullptr && cameras->CurrentCamera() != nullptr) {
        CameraForwardFollow::Replace(*cameras->CurrentCamera(),
                                     new CameraForwardFollowChasePoint());
    }
}

}  // namespace game
