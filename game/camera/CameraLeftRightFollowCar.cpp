#include "game/camera/CameraLeftRightFollowCar.h"

#include "engine/math/AnimationCurve.h"
#include "engine/math/Mathf.h"
#include "game/camera/CameraNormalFollowProperty.h"
#include "game/camera/CameraRigUtility.h"
#include "game/level/GameUtility.h"

namespace game {

void CameraLeftRightFollowCar::OnEntityLateUpdate(float elapseSeconds, float realElapseSeconds) {
    const PlayerCarEntity* car = CameraRigUtility::PlayerCar();
    if (car == nullptr) {
        return;
    }
    const CameraNormalFollowProperty& follow = CameraRigUtility::FollowProperty(*OwnerEntityType());
    const float n = GameUtility::CalculateCarPositionXInRoadNormalized(car);
    // The curve is drawn for the right half only; the left half mirrors it.
    const float side = n >= 0.0f ? 1.0f : -1.0f;
    const float offset =
        side * follow.XOffsetCurve().Evaluate(side * n) * follow.MAXDistanceToRoadCenter();
    const float t = follow.OffsetXSpeed() * elapseSeconds;
    SetCameraPositionXInRoadMiddle(engine::Mathf::Lerp(CameraPositionXInRoadMiddle(), offset, t));
    cameraRotateYInRoadMiddle_ =
        engine::Mathf::Lerp(cameraRotateYInRoadMiddle_, n * follow.MaxAngleYToRoadCenter(), t);
}

}  // namespace game
