/*
 * Turns the player car's place across the road into a sideways camera offset and a yaw, and eases
 * both by the same fraction per update. The base class holds the offset, and the yaw stays here
 * for the composer, which checks for this type before reading it.
 */
#include "game/camera/CameraLeftRightFollowCar.h"

#include "engine/math/AnimationCurve.h"
#include "engine/math/Mathf.h"
#include "engine/scene/Transform.h"
#include "game/camera/CameraRigUtility.h"
#include "game/car/PlayerCarEntity.h"
#include "game/data/CameraNormalFollowProperty.h"
#include "game/road/RoadSystem.h"

namespace game {

void CameraLeftRightFollowCar::OnEntityLateUpdate(float elapseSeconds, float realElapseSeconds) {
    const PlayerCarEntity* car = CameraRigUtility::PlayerCar();
    if (car == nullptr) {
        return;
    }
    const CameraNormalFollowProperty& follow = CameraRigUtility::FollowProperty(*OwnerEntityType());
    // The road's share of GameUtility::CalculateCarPositionXInRoadNormalized.
    const float n =
        car->CachedTransform() != nullptr
            ? RoadSystem::PositionXInRoadNormalized(car->CachedTransform()->Position().x)
            : 0.0f;
    // The curve is drawn for the right half only; the left half mirrors it.
    const float side = n >= 0.0f ? 1.0f : -1.0f;
    // For n = -0.5, side is -1 and the curve is read at 0.5; a result of 0.4 with a maximum
    // distance of 3 gives -1.2.
    const float offset =
        side * follow.XOffsetCurve().Evaluate(side * n) * follow.MAXDistanceToRoadCenter();
    const float t = follow.OffsetXSpeed() * elapseSeconds;
    SetCameraPositionXInRoadMiddle(engine::Mathf::Lerp(CameraPositionXInRoadMiddle(), offset, t));
    // Yaw follows n directly, without the curve: n = -0.5 with a maximum of 10 aims for -5
    // degrees.
    cameraRotateYInRoadMiddle_ =
        engine::Mathf::Lerp(cameraRotateYInRoadMiddle_, n * follow.MaxAngleYToRoadCenter(), t);
}

}  // namespace game
