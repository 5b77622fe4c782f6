#include "game/camera/CameraLeftRightFollow.h"

namespace game {

void CameraLeftRightFollow::Replace(LevelCameraEntity& camera, CameraLeftRightFollow* follow) {
    if (const auto* current = camera.GetComponent<CameraLeftRightFollow>(UniqueId())) {
        follow->SetCameraPositionXInRoadMiddle(current->CameraPositionXInRoadMiddle());
    }
    // Out first, so the replacement finds the shared id free; the old follow stays alive
    // until the camera's next pass.
    camera.RemoveComponent(UniqueId());
    camera.AddComponent(follow);
}

}  // namespace game
