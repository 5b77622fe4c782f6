/*
 * Sums what other components have left on the level camera and writes the result to its transform
 * and lens once per late update. Nothing is blended here; the inputs arrive already worked out, so
 * this must run after the components that produce them. The sideways, boost and crash components
 * are optional and count as zero when absent, while the forward follow is required.
 */
#include "game/camera/CameraGameStartedMovementController.h"

#include "engine/math/Quat.h"
#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
#include "game/camera/CameraCarSpeedUpUpdater.h"
#include "game/camera/CameraEnemyCarCrashedUpdater.h"
#include "game/camera/CameraForwardFollow.h"
#include "game/camera/CameraLeftRightFollow.h"
#include "game/camera/CameraLeftRightFollowCar.h"
#include "game/camera/CameraRigUtility.h"
#include "game/car/player/PlayerCarForwardMovement.h"
#include "game/data/CameraNormalFollowProperty.h"
#include "game/kernel/GameLogicException.h"
#include "game/road/RoadSystem.h"

namespace game {

void CameraGameStartedMovementController::OnEntityLateUpdate(float elapseSeconds,
                                                             float realElapseSeconds) {
    // This gate comes before the forward follow check, so a camera without one throws only while
    // the car drives forward.
    if (!CameraRigUtility::PlayerCarContains(PlayerCarForwardMovement::UniqueId())) {
        return;
    }
    LevelCameraEntity* camera = OwnerEntityType();
    const CameraNormalFollowProperty& follow = CameraRigUtility::FollowProperty(*camera);

    const RoadSystem* road = RoadSystem::Get();
    // With the road centre at 2 and a sideways offset of 0.5, x ends at 2.5. Without a road the
    // offset counts from world zero.
    float x = road != nullptr ? road->RoadCenterPositionX() : 0.0f;
    float yaw = 0.0f;
    if (const auto* sideways =
            camera->GetComponent<CameraLeftRightFollow>(CameraLeftRightFollow::UniqueId())) {
        x += sideways->CameraPositionXInRoadMiddle();
        // Only a car follow turns the camera; following anything else keeps it straight.
        if (const auto* carSideways = dynamic_cast<const CameraLeftRightFollowCar*>(sideways)) {
            yaw = carSideways->CameraRotateYInRoadMiddle();
        }
    }

    const auto* forward =
        camera->GetComponent<CameraForwardFollow>(CameraForwardFollow::UniqueId());
    if (forward == nullptr) {
        throw GameLogicException("没找到Camera Z方向前行控制相关组件");
    }
    const engine::Transform* target = camera->Target();
    // Leaving here skips the field of view as well as the position and rotation.
    if (target == nullptr) {
        return;
    }
    const auto* speedUp =
        camera->GetComponent<CameraCarSpeedUpUpdater>(CameraCarSpeedUpUpdater::UniqueId());
    const float boostShiftZ = speedUp != nullptr ? speedUp->CameraSpeedUpAddOffsetZ() : 0.0f;
    const float boostPitch = speedUp != nullptr ? speedUp->CameraSpeedUpAddRotateX() : 0.0f;

    // Height comes from the target but Z from the forward follow, so a crash follow can take the
    // camera away from the player car along the road. A target at y 1, a follow height of 5 and a
    // drop of 2 give y 4.
    const engine::Vector3 position(
        x, target->Position().y + follow.FollowOffsetY() - cameraAddOffsetY_,
        forward->CameraPositionZ() + boostShiftZ);
    camera->CachedTransform()->SetPositionAndRotation(
        position, engine::Quat::Euler(follow.LookAtAngle() - boostPitch, yaw, 0.0f));
    const auto* crash = camera->GetComponent<CameraEnemyCarCrashedUpdater>(
        CameraEnemyCarCrashedUpdater::UniqueId());
    const float crashZoom = crash != nullptr ? crash->EnemyCarCrashedAddOffsetFov() : 0.0f;
    if (engine::Camera* lens = camera->Camera()) {
        // The zoom is subtracted, so 60 with a zoom of 15 gives 45, a narrower view that enlarges
        // the scene.
        lens->SetFieldOfView(follow.CameraFov() - crashZoom);
    }
}

}  // namespace game
