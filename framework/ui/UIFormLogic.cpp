/*
 * Default callbacks that tie a form's visibility to its object's active flag: opening and resuming
 * switch it on, closing and pausing off. An override that skips the base version loses that.
 */
#include "framework/ui/UIFormLogic.h"

#include "engine/scene/GameObject.h"

namespace framework {

void UIFormLogic::SetVisible(bool visible) {
    visible_ = visible;
    GetGameObject().SetActive(visible);
}

const std::string& UIFormLogic::Name() const {
    return GetGameObject().Name();
}

void UIFormLogic::OnInit(void* /*userData*/) {
    cachedTransform_ = &GetTransform();
}

void UIFormLogic::OnOpen(void* /*userData*/) {
    available_ = true;
    SetVisible(true);
}

void UIFormLogic::OnClose(bool /*isShutdown*/, void* /*userData*/) {
    SetVisible(false);
    available_ = false;
}

void UIFormLogic::OnPause() {
    // Leaves available_ set, since a paused form is still open.
    SetVisible(false);
}

void UIFormLogic::OnResume() {
    SetVisible(true);
}

}  // namespace framework
