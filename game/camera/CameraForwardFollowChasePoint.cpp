/*
 * On attaching, measures how far the camera is from its place at the chase point; each late update
 * then shrinks that gap and adds it to the place the chase point gives now. The camera therefore
 * starts where it stands instead of jumping.
 */
#include "game/camera/CameraForwardFollowChasePoint.h"

#include "engine/math/Mathf.h"
#include "engine/scene/Transform.h"
#include "game/camera/CameraCarSpeedUpUpdater.h"
#include "game/camera/CameraRigUtility.h"
#include "game/car/PlayerCarEntity.h"
#include "game/car/player/PlayerCarChasePositionEvaluate.h"
#include "game/data/CameraNormalFollowProperty.h"
#include "game/kernel/GameLogicException.h"

namespace game {

namespace {

// Null without a player car as well as without a chase point on it.
const PlayerCarChasePositionEvaluate* ChasePoint() {
    const PlayerCarEntity* car = CameraRigUtility::PlayerCar();
    return car != nullptr ? car->GetComponent<PlayerCarChasePositionEvaluate>(
                                PlayerCarChasePositionEvaluate::UniqueId())
                          : nullptr;
}

}  // namespace

void CameraForwardFollowChasePoint::OnComponentAttach() {
    CameraForwardFollow::OnComponentAttach();
    const PlayerCarChasePositionEvaluate* chase = ChasePoint();
    if (chase == nullptr) {
        // Leaves the id free, so the camera is not stuck with a follow that has nothing to
        // follow.
        RemoveSelf();
        throw GameLogicException("未找到PlayerCarChasePositionEvaluate");
    }
    LevelCameraEntity* camera = OwnerEntityType();
    const auto* speedUp =
        camera->GetComponent<CameraCarSpeedUpUpdater>(CameraCarSpeedUpUpdater::UniqueId());
    const float boostShiftZ = speedUp != nullptr ? speedUp->CameraSpeedUpAddOffsetZ() : 0.0f;
    // The boost shift comes off because the stored Z excludes it. Camera at 95, shift 3: 92. With
    // the chase point at 100 and a follow offset of -10 the place is 90, so the gap is 2.
    const float cameraZ = camera->CachedTransform()->Position().z - boostShiftZ;
    zOffsetAwayFromChasePoint_ =
        cameraZ -
        (chase->EvaluatePositionZ() + CameraRigUtility::FollowProperty(*camera).FollowOffsetZ());
    // Gives readers a usable Z before the first late update.
    SetCameraPositionZ(cameraZ);
}

void CameraForwardFollowChasePoint::OnEntityLateUpdate(float elapseSeconds,
                                                       float realElapseSeconds) {
    const PlayerCarChasePositionEvaluate* chase = ChasePoint();
    if (chase == nullptr) {
        return;
    }
    const CameraNormalFollowProperty& follow = CameraRigUtility::FollowProperty(*OwnerEntityType());
    // With a factor of 0.1 a gap of 2 becomes 1.8; at a chase point of 101 the Z is then 92.8.
    zOffsetAwayFromChasePoint_ = engine::Mathf::Lerp(
        zOffsetAwayFromChasePoint_, 0.0f, follow.EnemyCarCrashedBackSpeed() * realElapseSeconds);
    SetCameraPositionZ(zOffsetAwayFromChasePoint_ + chase->EvaluatePositionZ() +
                       follow.FollowOffsetZ());
}

}  // namespace game
