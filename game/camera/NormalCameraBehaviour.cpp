/*
 * Puts the level camera at a configured offset from its target on each late update, then gives the
 * lens the configured field of view.
 */
#include "game/camera/NormalCameraBehaviour.h"

#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
#include "game/camera/CameraRigUtility.h"
#include "game/data/CameraNormalFollowProperty.h"

namespace game {

void NormalCameraBehaviour::OnEntityLateUpdate(float elapseSeconds, float realElapseSeconds) {
    LevelCameraEntity* camera = OwnerEntityType();
    const engine::Transform* target = camera->Target();
    if (target == nullptr) {
        return;
    }
    const CameraNormalFollowProperty& follow = CameraRigUtility::FollowProperty(*camera);
    // The offset is added along world axes and the target's rotation is not read, so a turning car
    // does not swing the camera.
    camera->CachedTransform()->SetPositionAndRotation(
        target->Position() + engine::Vector3(0.0f, follow.FollowOffsetY(), follow.FollowOffsetZ()),
        engine::Quat::AngleAxis(follow.LookAtAngle(), engine::Vec3::Right()));
    if (engine::Camera* lens = camera->Camera()) {
        lens->SetFieldOfView(follow.CameraFov());
    }
}

}  // namespace game
