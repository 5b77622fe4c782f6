/*
 * Keeps an entity's availability and visibility in step with its object through init, show and
 * hide.
 */
#include "framework/entity/EntityLogic.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace framework {

void EntityLogic::SetVisible(bool visible) {
    visible_ = visible;
    GetGameObject().SetActive(visible);
}

const std::string& EntityLogic::Name() const {
    return GetGameObject().Name();
}

void EntityLogic::CacheTransform() {
    if (cachedTransform_ == nullptr) {
        cachedTransform_ = &GetTransform();
    }
}

void EntityLogic::OnInit(void* userData) {
    // Must come first: cachedTransform_ is null until then and the next line reads through it.
    CacheTransform();
    parentAtInit_ = cachedTransform_->Parent();
}

void EntityLogic::OnShow(void* userData) {
    SetVisible(true);
    available_ = true;
}

void EntityLogic::OnHide(bool isShutdown, void* userData) {
    // Cleared first, so code run by the deactivation already finds the entity unavailable.
    available_ = false;
    SetVisible(false);
}

}  // namespace framework
