/*
 * Registers the enabled main camera and switches it between direct and off-screen drawing.
 * OnEnable hands the preferred size to ApplyRenderSize, which passes full widths on to
 * RestoreRenderSize and builds a texture for the rest; OnDisable undoes either mode. These
 * switches go through LiveCamera, because the stored pointer can outlast the component, and they
 * detach the texture from the camera before freeing it.
 */
#include "game/camera/GameMainCamera.h"

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/GameObject.h"
#include "game/camera/UICamera.h"
#include "game/kernel/GameLogicException.h"
#include "game/quality/QualitySystem.h"
#include "game/utility/CommonUtility.h"

namespace game {

// Clears the static pointer even if OnDisable did not run, so Current() cannot return a destroyed
// object.
GameMainCamera::~GameMainCamera() {
    GameMainCameraLink::Uninstall(this);
    if (current_ == this) {
        current_ = nullptr;
    }
}

void GameMainCamera::OnEnable() {
    // Throwing before current_ is assigned keeps the first camera registered.
    if (current_ != nullptr && current_ != this) {
        throw GameLogicException(
            "场景中只能存在一个主相机。冲突: " + current_->GetGameObject().Name() + " and " +
            GetGameObject().Name());
    }
    current_ = this;
    camera_ = GetGameObject().GetComponent<engine::Camera>();
    if (camera_ == nullptr) {
        throw GameLogicException("主相机找不到camera " + GetGameObject().Name());
    }
    GameMainCameraLink::Install(this);
    // Without a quality system there is nothing asking for less than full resolution.
    const QualitySystem* quality = QualitySystem::Get();
    ApplyRenderSize(quality != nullptr ? quality->GameCameraPreferRenderingSize()
                                       : QualitySystem::kFullRenderingSize);
}

void GameMainCamera::OnDisable() {
    // A rejected second main camera is disabled too; it must leave the first one's set-up alone.
    if (current_ != this) {
        return;
    }
    engine::Camera* camera = LiveCamera();
    if (UICamera* ui = UICamera::Current(); ui != nullptr && ui->Camera() != nullptr) {
        // An overlay camera draws only within a base camera's stack, so the UI camera becomes a
        // base again before the stack is cleared.
        ui->Camera()->SetRenderType(engine::CameraRenderType::Base);
    }
    if (camera != nullptr) {
        camera->ClearCameraStack();
        camera->SetRenderType(engine::CameraRenderType::Overlay);
        camera->SetTargetTexture(nullptr);
    }
    DestroyTexture();
    GameMainCameraLink::Uninstall(this);
    current_ = nullptr;
}

void GameMainCamera::ApplyRenderSize(glm::ivec2 renderSize) {
    engine::Camera* camera = LiveCamera();
    if (camera == nullptr) {
        return;
    }
    // Only the width counts. If the limit were 1000, widths 999 to 1001 would draw directly and
    // 998 would get a texture, whatever the height.
    if (std::abs(renderSize.x - kMaxResolution) <= 1) {
        RestoreRenderSize();
        return;
    }
    if (UICamera* ui = UICamera::Current(); ui != nullptr && ui->Camera() != nullptr) {
        ui->Camera()->SetRenderType(engine::CameraRenderType::Base);
    }
    camera->SetRenderType(engine::CameraRenderType::Base);
    camera->ClearCameraStack();

    // The camera must let go of the old texture before it is freed.
    camera->SetTargetTexture(nullptr);
    DestroyTexture();
    // 24 bits is the deepest depth buffer the engine's textures offer.
    const std::string name = "GameCameraTarget_(" + std::to_string(renderSize.x) + ", " +
                             std::to_string(renderSize.y) + ")";
    targetRenderTexture_ =
        std::make_unique<engine::RenderTexture>(renderSize.x, renderSize.y, 24, name);
    targetRenderTexture_->Create();
    camera->SetTargetTexture(targetRenderTexture_.get());
    // The texture is the game area already; pillar-boxing happens when it is blitted.
    CommonUtility::RestoreCameraRect(camera);
}

void GameMainCamera::RestoreRenderSize() {
    engine::Camera* camera = LiveCamera();
    if (camera == nullptr) {
        return;
    }
    std::vector<engine::Camera*> stack;
    if (UICamera* ui = UICamera::Current(); ui != nullptr && ui->Camera() != nullptr) {
        ui->Camera()->SetRenderType(engine::CameraRenderType::Overlay);
        stack.push_back(ui->Camera());
    }
    camera->SetRenderType(engine::CameraRenderType::Base);
    // Without a UI camera this sets an empty stack, which also drops earlier entries.
    camera->SetCameraStack(std::move(stack));
    camera->SetTargetTexture(nullptr);
    DestroyTexture();
    // The off-screen path resets the camera's rect, so direct drawing has to fit it to the screen
    // again.
    CommonUtility::CameraRectAdapte(camera);
}

engine::Camera* GameMainCamera::LiveCamera() const {
    // The stored pointer is only compared, not dereferenced, so this works even after the camera
    // component has been freed.
    if (camera_ == nullptr || GetGameObject().GetComponent<engine::Camera>() != camera_) {
        return nullptr;
    }
    return camera_;
}

void GameMainCamera::DestroyTexture() {
    if (targetRenderTexture_ != nullptr) {
        // The texture's resources are released before the object itself goes; with no texture
        // held, the call does nothing.
        targetRenderTexture_->Release();
        targetRenderTexture_.reset();
    }
}

}  // namespace game
