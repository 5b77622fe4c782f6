#include "game/camera/LevelCameraSystem.h"

#include <string>

#include "game/camera/LevelCameraEntity.h"
#include "game/car/player/PlayerCarChasePositionEvaluate.h"
#include "game/data/CameraSetting.h"
#include "game/entity/EntityGroupName.h"
#include "game/entity/EntityUtility.h"
#include "game/kernel/GameLogicException.h"

namespace game {

LevelCameraSystem::LevelCameraSystem() {
    // The lookup asks the registry each time, so it stays right after this system is gone.
    PlayerCarChasePositionEvaluate::SetFollowPropertySource(&CurrentNormalFollowProperty);
}

const CameraNormalFollowProperty* LevelCameraSystem::CurrentNormalFollowProperty() {
    const LevelCameraSystem* cameras = Get();
    if (cameras == nullptr || cameras->CurrentCamera() == nullptr) {
        return nullptr;
    }
    return &cameras->CurrentCamera()->CameraSetting().NormalFollowProperty();
}

engine::Task<void> LevelCameraSystem::LoadAsync() {
    LevelCameraEntity* camera = co_await EntityUtility::ShowEntityAsync<LevelCameraEntity>(
        kCameraPath, EntityGroupName::Camera, nullptr);
    if (camera == nullptr) {
        throw GameLogicException(std::string("无法显示关卡相机") + kCameraPath);
    }
    currentCamera_ = camera;
}

void LevelCameraSystem::OnDisable() {
    SystemBase::OnDisable();
    if (currentCamera_ != nullptr) {
        EntityUtility::HideEntity(currentCamera_);
        currentCamera_ = nullptr;
    }
}

}  // namespace game
