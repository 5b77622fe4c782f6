/*
 * Times the player's boost and eases three camera offsets towards their boosted values or back to
 * zero. The drop is stored on the movement composer, while the pitch and Z shift go through the
 * base class, from which the composer reads them when it builds the pose.
 */
#include "game/camera/CameraInRaceCarSpeedUpUpdater.h"

#include "engine/math/Mathf.h"
#include "game/camera/CameraEnemyCarCrashedUpdater.h"
#include "game/camera/CameraGameStartedMovementController.h"
#include "game/camera/CameraRigUtility.h"
#include "game/car/player/PlayerCarAccelerationEffect.h"
#include "game/data/CameraNormalFollowProperty.h"

namespace game {

void CameraInRaceCarSpeedUpUpdater::OnEntityLateUpdate(float elapseSeconds,
                                                       float realElapseSeconds) {
    if (CameraRigUtility::PlayerCar() == nullptr) {
        return;
    }
    LevelCameraEntity* camera = OwnerEntityType();
    const CameraNormalFollowProperty& follow = CameraRigUtility::FollowProperty(*camera);
    float targetZ = 0.0f;
    float targetRotateX = 0.0f;
    float targetDrop = 0.0f;
    if (CameraRigUtility::PlayerCarContains(PlayerCarAccelerationEffect::UniqueId())) {
        timeCountFromSpeedUp_ += elapseSeconds;
        // The comparison is strict: with a delay of 0.5, a count of exactly 0.5 still leaves the
        // targets at zero.
        if (timeCountFromSpeedUp_ > follow.SpeedUpChangeDelayTime()) {
            targetZ = follow.SpeedUpMaxZOffset();
            targetRotateX = follow.SpeedUpRotateMaxAngel();
            targetDrop = follow.SpeedUpMaxYOffset();
        }
    } else {
        // One update without the effect restarts the delay, so two short boosts never add up to a
        // long one.
        timeCountFromSpeedUp_ = 0.0f;
    }
    // The crash camera owns the drop while it runs, and the boost offsets wait where they are
    // until it has handed back.
    const auto* crash = camera->GetComponent<CameraEnemyCarCrashedUpdater>(
        CameraEnemyCarCrashedUpdater::UniqueId());
    // The timer has already advanced by this point, so a boost that outlasts the crash camera does
    // not wait for the delay again.
    if (crash == nullptr || crash->CurrentCameraPeriod() != CrashedCameraBehaviourPeriod::None) {
        return;
    }
    // A rate of 2 over 0.02 seconds gives 0.04, so each offset closes 4% of its remaining gap and
    // slows as it nears the target.
    const float t = follow.InRaceSpeedUpChangeSpeed() * elapseSeconds;
    if (auto* composer = camera->GetComponent<CameraGameStartedMovementController>(
            CameraGameStartedMovementController::UniqueId())) {
        composer->SetCameraAddOffsetY(
            engine::Mathf::Lerp(composer->CameraAddOffsetY(), targetDrop, t));
    }
    SetCameraSpeedUpAddRotateX(engine::Mathf::Lerp(CameraSpeedUpAddRotateX(), targetRotateX, t));
    SetCameraSpeedUpAddOffsetZ(engine::Mathf::Lerp(CameraSpeedUpAddOffsetZ(), targetZ, t));
}

}  // namespace game
