/*
 * Shows the level camera entity on load and hides it when the system is disabled; CurrentCamera is
 * null until the load has finished and again after the disable.
 */
#include "game/level/LevelCameraSystem.h"

#include <string>

#include "game/camera/LevelCameraEntity.h"
#include "game/core/GameLogicException.h"
#include "game/entity/EntityGroupName.h"
#include "game/entity/EntityUtility.h"

namespace game {

engine::Task<void> LevelCameraSystem::LoadAsync() {
    LevelCameraEntity* camera = co_await EntityUtility::ShowEntityAsync<LevelCameraEntity>(
        kCameraPath, EntityGroupName::Camera, nullptr);
    // Checked before the member is set, so a failed first load leaves OnDisable nothing to hide.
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
