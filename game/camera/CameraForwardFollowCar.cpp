#include "game/camera/CameraForwardFollowCar.h"

#include "engine/scene/Transform.h"
#include "game/camera/CameraRigUtility.h"
#include "game/car/player/PlayerCarForwardMovement.h"

namespace game {

void CameraForwardFollowCar::OnEntityLateUpdate(float elapseSeconds, float realElapseSeconds) {
    if (!CameraRigUtility::PlayerCarContains(PlayerCarForwardMovement::UniqueId())) {
        return;
    }
    if (const engine::Transform* target = OwnerEntityType()->Target()) {
        SetCameraPositionZ(target->Position().z + initOffsetZ_);
    }
}

}  // namespace game
