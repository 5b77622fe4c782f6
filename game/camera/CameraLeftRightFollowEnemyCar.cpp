/*
 * Eases the camera's sideways offset towards the followed enemy car's distance from the road
 * centre, using the same rate setting as the player car follow but unscaled time.
 */
#include "game/camera/CameraLeftRightFollowEnemyCar.h"

#include "engine/math/Mathf.h"
#include "engine/scene/Transform.h"
#include "game/camera/CameraRigUtility.h"
#include "game/car/enemy/EnemyCarEntity.h"
#include "game/data/CameraNormalFollowProperty.h"
#include "game/road/RoadSystem.h"

namespace game {

CameraLeftRightFollowEnemyCar::CameraLeftRightFollowEnemyCar(EnemyCarEntity* enemyCar)
    : enemyCar_(enemyCar) {}

void CameraLeftRightFollowEnemyCar::OnEntityLateUpdate(float elapseSeconds,
                                                       float realElapseSeconds) {
    const RoadSystem* road = RoadSystem::Get();
    if (CameraRigUtility::PlayerCar() == nullptr || road == nullptr) {
        return;
    }
    // Get() forgets a car it finds gone, so from then on each update ends here and the last offset
    // remains for the next follow to take over.
    const EnemyCarEntity* car = enemyCar_.Get();
    if (car == nullptr) {
        return;
    }
    const CameraNormalFollowProperty& follow = CameraRigUtility::FollowProperty(*OwnerEntityType());
    // A car at x 5 on a road centred at 2 gives 3; the composer adds the 2 back, which lines the
    // camera up with the car.
    const float target = car->CachedTransform()->Position().x - road->RoadCenterPositionX();
    SetCameraPositionXInRoadMiddle(engine::Mathf::Lerp(CameraPositionXInRoadMiddle(), target,
                                                       follow.OffsetXSpeed() * realElapseSeconds));
}

}  // namespace game
