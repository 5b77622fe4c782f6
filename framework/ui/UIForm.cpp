/*
 * Holds the identity of one opened form and passes each lifecycle call on to the logic component
 * of the same object. OnInit has to run first on a new instance, because it finds the logic
 * pointer that the relays dereference without a check. A reused instance keeps that pointer from
 * its first init.
 */
#include "framework/ui/UIForm.h"

#include "engine/scene/GameObject.h"
#include "framework/core/GameFrameworkException.h"
#include "framework/ui/UIComponent.h"
#include "framework/ui/UIFormLogic.h"

namespace framework {

void UIForm::OnInit(int serialId, const std::string& uiFormAssetName, UIGroup* uiGroup,
                    bool pauseCoveredUIForm, bool isNewInstance, void* userData) {
    serialId_ = serialId;
    uiFormAssetName_ = uiFormAssetName;
    uiGroup_ = uiGroup;
    // A reopened instance starts over in its (maybe different) group.
    uiGroupDepth_ = 0;
    // Refresh numbers forms from 1, so 0 never matches and the next refresh reports a depth even
    // when the form lands in its former place.
    depthInUIGroup_ = 0;
    pauseCoveredUIForm_ = pauseCoveredUIForm;
    // A reused instance stops here, so its logic never sees this userData through init.
    if (!isNewInstance) {
        return;
    }
    logic_ = GetGameObject().GetComponent<UIFormLogic>();
    if (logic_ == nullptr) {
        throw GameFrameworkException("UI form '" + uiFormAssetName +
                                     "' can not get UI form logic.");
    }
    logic_->InternalInit(this, userData);
}

void UIForm::OnRecycle() {
    logic_->InternalRecycle();
}

void UIForm::OnOpen(void* userData) {
    logic_->InternalOpen(userData);
}

void UIForm::OnClose(bool isShutdown, void* userData) {
    logic_->InternalClose(isShutdown, userData);
}

void UIForm::OnPause() {
    logic_->InternalPause();
}

void UIForm::OnResume() {
    logic_->InternalResume();
}

void UIForm::OnCover() {
    logic_->InternalCover();
}

void UIForm::OnReveal() {
    logic_->InternalReveal();
}

void UIForm::OnRefocus(void* userData) {
    logic_->InternalRefocus(userData);
}

void UIForm::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    logic_->InternalUpdate(elapseSeconds, realElapseSeconds);
}

void UIForm::OnDepthChanged(int uiGroupDepth, int depthInUIGroup) {
    logic_->InternalDepthChanged(uiGroupDepth, depthInUIGroup);
}

void UIForm::OnDestroy() {
    // Without an owner there is no manager whose records could still point at this object.
    if (owner_ != nullptr) {
        owner_->ForgetUIForm(this);
    }
}

}  // namespace framework
