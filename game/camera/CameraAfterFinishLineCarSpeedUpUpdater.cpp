/*
 * Eases the composer's Y offset and this updater's own pitch offset back to zero in each late
 * update, as long as there is a player car and it carries no acceleration effect.
 */
#include "game/camera/CameraAfterFinishLineCarSpeedUpUpdater.h"

#include "engine/math/Mathf.h"
#include "game/camera/CameraGameStartedMovementController.h"
#include "game/camera/CameraRigUtility.h"
#include "game/car/player/PlayerCarAccelerationEffect.h"
#include "game/data/CameraNormalFollowProperty.h"

namespace game {

void CameraAfterFinishLineCarSpeedUpUpdater::OnEntityLateUpdate(float elapseSeconds,
                                                                float realElapseSeconds) {
    if (CameraRigUtility::PlayerCar() == nullptr ||
        CameraRigUtility::PlayerCarContains(PlayerCarAccelerationEffect::UniqueId())) {
        return;
    }
    LevelCameraEntity* camera = OwnerEntityType();
    // A share of what is left, not a fixed step: at rate 2 and 0.02 s, t is 0.04, so a pitch
    // offset of 5 becomes 4.8.
    const float t = CameraRigUtility::FollowProperty(*camera).AfterFinishLineSpeedUpChangeSpeed() *
                    elapseSeconds;
    if (auto* composer = camera->GetComponent<CameraGameStartedMovementController>(
            CameraGameStartedMovementController::UniqueId())) {
        composer->SetCameraAddOffsetY(engine::Mathf::Lerp(composer->CameraAddOffsetY(), 0.0f, t));
    }
    SetCameraSpeedUpAddRotateX(engine::Mathf::Lerp(CameraSpeedUpAddRotateX(), 0.0f, t));
}

}  // namespace game
