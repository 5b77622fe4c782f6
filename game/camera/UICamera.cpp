/*
 * Keeps a single UI camera registered in a static pointer and ties the blit pass and the fitted
 * viewport to its enabled time. Enabling installs both, updating refits after a change of screen
 * size, and disabling takes both away again.
 */
#include "game/camera/UICamera.h"

#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "game/camera/UICameraRenderFeature.h"
#include "game/kernel/GameLogicException.h"
#include "game/utility/CommonUtility.h"

namespace game {

UICamera::~UICamera() {
    // Clears the shared pointer only if it names this object, so Current() is not left dangling
    // and another registered camera stays registered.
    if (current_ == this) {
        current_ = nullptr;
    }
}

void UICamera::OnEnable() {
    if (current_ != nullptr && current_ != this) {
        throw GameLogicException("只允许存在一个UICamera");
    }
    current_ = this;
    camera_ = GetGameObject().GetComponent<engine::Camera>();
    if (camera_ == nullptr) {
        throw GameLogicException("UICamera无法找到相机" + GetGameObject().Name());
    }
    UICameraRenderFeature::Install(*camera_);
    CommonUtility::CameraRectAdapte(camera_);
    fittedWidth_ = engine::Screen::Width();
    fittedHeight_ = engine::Screen::Height();
}

void UICamera::Update() {
    if (current_ != this || camera_ == nullptr ||
        (engine::Screen::Width() == fittedWidth_ && engine::Screen::Height() == fittedHeight_)) {
        return;
    }
    // Recorded before refitting, so the next update compares against this size and returns early
    // until it changes again.
    fittedWidth_ = engine::Screen::Width();
    fittedHeight_ = engine::Screen::Height();
    // The old fit is undone first, so the new one does not build on a rect cut for the previous
    // size.
    CommonUtility::RestoreCameraRect(camera_);
    CommonUtility::CameraRectAdapte(camera_);
}

void UICamera::OnDisable() {
    // A rejected second UI camera is disabled too; it must leave the first alone.
    if (current_ != this) {
        return;
    }
    current_ = nullptr;
    // The camera may already be gone when the whole object is being destroyed.
    if (camera_ != nullptr && GetGameObject().GetComponent<engine::Camera>() == camera_) {
        UICameraRenderFeature::Uninstall(*camera_);
        CommonUtility::RestoreCameraRect(camera_);
    }
}

}  // namespace game
