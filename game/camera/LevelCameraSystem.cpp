/*
 * Shows the level camera, keeps a pointer to it and hides it when the system is disabled. The
 * player car link can be installed while no camera is held, so both link calls check for null
 * first.
 */
#include "game/camera/LevelCameraSystem.h"

#include <string>

#include "game/camera/CameraAfterFinishLineForwardFollowHandler.h"
#include "game/camera/LevelCameraEntity.h"
#include "game/data/CameraSetting.h"
#include "game/entity/EntityGroupName.h"
#include "game/entity/EntityUtility.h"
#include "game/kernel/GameLogicException.h"

namespace game {

// Covers a system destroyed without being disabled, so the link is not left pointing at it.
LevelCameraSystem::~LevelCameraSystem() {
    PlayerCarCameraLink::Uninstall(this);
}

void LevelCameraSystem::OnEnable() {
    SpecificSystemBase::OnEnable();
    PlayerCarCameraLink::Install(this);
}

const CameraNormalFollowProperty* LevelCameraSystem::NormalFollowProperty() const {
    if (currentCamera_ == nullptr) {
        return nullptr;
    }
    return &currentCamera_->CameraSetting().NormalFollowProperty();
}

void LevelCameraSystem::OnPlayerCarReachFinishLine() {
    if (currentCamera_ != nullptr) {
        currentCamera_->AddComponent(new CameraAfterFinishLineForwardFollowHandler());
    }
}

engine::Task<void> LevelCameraSystem::LoadAsync() {
    LevelCameraEntity* camera = co_await EntityUtility::ShowEntityAsync<LevelCameraEntity>(
        kCameraPath, EntityGroupName::Camera, nullptr);
    if (camera == nullptr) {
        throw GameLogicException(std::string("无法显示关卡相机") + kCameraPath);
    }
    // Set only after the awaited show succeeds; until then the link calls still find no camera.
    currentCamera_ = camera;
}

void LevelCameraSystem::OnDisable() {
    SystemBase::OnDisable();
    // The link goes before the camera is hidden, so the car cannot reach a camera on its way out.
    PlayerCarCameraLink::Uninstall(this);
    if (currentCamera_ != nullptr) {
        EntityUtility::HideEntity(currentCamera_);
        currentCamera_ = nullptr;
    }
}

}  // namespace game
