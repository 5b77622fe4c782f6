#include "game/camera/LevelCameraEntity.h"

#include "engine/scene/Transform.h"
#include "game/car/PlayerCarEntity.h"

namespace game {

const game::CameraSetting& LevelCameraEntity::CameraSetting() const {
    return cameraSetting_.Get(Name());
}

engine::Transform* LevelCameraEntity::Target() const {
    return targetPlayerCar_ != nullptr ? &targetPlayerCar_->GetTransform() : nullptr;
}

void LevelCameraEntity::OnInit(void* userData) {
    GameEntityLogic::OnInit(userData);
    // Read now, so broken content shows up when the camera is first made rather than mid-race.
    CameraSetting();
}

}  // namespace game
