#include "game/camera/CameraForwardFollow.h"

namespace game {

void CameraForwardFollow::Replace(LevelCameraEntity& camera, CameraForwardFollow* follow) {
    // Out first, so the replacement finds the shared id free; the old follow stays alive
    // until the camera's next pass.
    camera.RemoveComponent(UniqueId());
    camera.AddComponent(follow);
}

}  // namespace game
