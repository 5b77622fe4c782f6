/*
 * Passes the form's life cycle on to its canvas and its static elements. OnInit finds the canvas,
 * hides the form and prepares the elements; open, update, close and depth changes then go to the
 * elements in list order. Null entries in the list are skipped throughout.
 */
#include "game/ui/GameUIFormLogic.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "game/ui/StaticUIElement.h"
#include "game/ui/UISystem.h"
#include "game/ui/UIUtility.h"

namespace game {

int GameUIFormLogic::SortingOrder() const {
    return canvas_ != nullptr ? canvas_->SortingOrder() : 0;
}

void GameUIFormLogic::CloseSelf() {
    UIUtility::CloseForm(FormType());
}

void GameUIFormLogic::OnInit(void* userData) {
    UIFormLogic::OnInit(userData);
    // The argument true includes inactive objects, so a canvas that is switched off is found too.
    canvas_ = GetGameObject().GetComponentInChildren<engine::Canvas>(true);
    if (canvas_ != nullptr) {
        if (const UISystem* system = UISystem::Get()) {
            canvas_->SetWorldCamera(system->UiCamera());
        }
    }
    cachedGameObject_ = &GetGameObject();
    // Hidden until the game opens it, which is later in the frame than the manager's open.
    SetVisible(false);
    for (StaticUIElement* element : allStaticElements_) {
        if (element != nullptr) {
            // The owner is set before OnInit, so an element can already use OwnerForm there.
            element->SetOwnerForm(this);
            element->OnInit(userData);
        }
    }
}

void GameUIFormLogic::OnOpen(void* userData) {
    UIFormLogic::OnOpen(userData);
    for (StaticUIElement* element : allStaticElements_) {
        if (element != nullptr) {
            element->OnOpen(userData);
        }
    }
}

void GameUIFormLogic::OnClose(bool isShutdown, void* userData) {
    // The base class closes first, so elements get OnClose after the form's own close step.
    UIFormLogic::OnClose(isShutdown, userData);
    for (StaticUIElement* element : allStaticElements_) {
        if (element != nullptr) {
            element->OnClose();
        }
    }
}

void GameUIFormLogic::OnResume() {
    if (Available()) {
        SetVisible(true);
    }
}

void GameUIFormLogic::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    for (StaticUIElement* element : allStaticElements_) {
        if (element != nullptr) {
            element->OnUpdate(elapseSeconds, realElapseSeconds);
        }
    }
}

void GameUIFormLogic::OnDepthChanged(int uiGroupDepth, int depthInUIGroup) {
    // Group depth 2 and position 3 give 2 * 1000 + 3 * 100 = 2300. Positions 0 to 9 stay below the
    // next group's first order, 3000.
    const int sortingOrder = SortingOrderFor(uiGroupDepth, depthInUIGroup);
    if (canvas_ != nullptr) {
        canvas_->SetSortingOrder(sortingOrder);
    }
    for (StaticUIElement* element : allStaticElements_) {
        if (element != nullptr) {
            element->OnDepthChanged(sortingOrder);
        }
    }
}

}  // namespace game
