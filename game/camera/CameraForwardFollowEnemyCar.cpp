#include "game/camera/CameraForwardFollowEnemyCar.h"

#include "engine/math/Mathf.h"
#include "engine/scene/Transform.h"
#include "game/camera/CameraCarSpeedUpUpdater.h"
#include "game/camera/CameraRigUtility.h"
#include "game/car/enemy/EnemyCarEntity.h"
#include "game/data/CameraNormalFollowProperty.h"

namespace game {

CameraForwardFollowEnemyCar::CameraForwardFollowEnemyCar(EnemyCarEntity* enemyCar)
    : enemyCar_(enemyCar) {}

void CameraForwardFollowEnemyCar::OnComponentAttach() {
    CameraForwardFollow::OnComponentAttach();
    LevelCameraEntity* camera = OwnerEntityType();
    // The composer adds the boost shift on top of this follow's Z, so it is left out here as
    // the chase-point follow does, and the camera does not jump when this follow takes over.
    const auto* speedUp =
        camera->GetComponent<CameraCarSpeedUpUpdater>(CameraCarSpeedUpUpdater::UniqueId());
    const float boostShiftZ = speedUp != nullptr ? speedUp->CameraSpeedUpAddOffsetZ() : 0.0f;
    const float cameraZ = camera->CachedTransform()->Position().z - boostShiftZ;
    if (const EnemyCarEntity* car = enemyCar_.Get()) {
        offsetZAwayFromEnemyCar_ = car->CachedTransform()->Position().z - cameraZ;
    }
    SetCameraPositionZ(cameraZ);
}

void CameraForwardFollowEnemyCar::OnEntityLateUpdate(float elapseSeconds, float realElapseSeconds) {
    const EnemyCarEntity* car = enemyCar_.Get();
    if (car == nullptr) {
        return;
    }
    const CameraNormalFollowProperty& follow = CameraRigUtility::FollowProperty(*OwnerEntityType());
    offsetZAwayFromEnemyCar_ =
        engine::Mathf::Lerp(offsetZAwayFromEnemyCar_, follow.EnemyCarCrashedFollowEnemyDistance(),
                            follow.EnemyCarCrashedFollowEnemyDistanceSpeed() * realElapseSeconds);
    SetCameraPositionZ(car->CachedTransform()->Position().z - offsetZAwayFromEnemyCar_);
}

}  // namespace game
