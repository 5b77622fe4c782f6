#pragma once

#include <tuple>
#include <vector>

#include "engine/assets/Record.h"
#include "framework/ui/UIFormLogic.h"
#include "game/ui/StaticUIElement.h"

namespace engine {
class Canvas;
class GameObject;
}  // namespace engine

namespace game {

// Base of every form logic of the game. The form manager only instantiates, stacks and
// updates a form; UISystem opens it (OnCustomOpen) once the manager reports it, with the
// caller's user data, so the form stays hidden until then, also when the manager's group
// refresh resumes it.
class GameUIFormLogic : public framework::UIFormLogic {
public:
    // The form class's registered form type (UIFormType).
    virtual int FormType() const = 0;

    // The form's canvas (on the root object, else the first one below it); null before init
    // or when the asset has none.
    engine::Canvas* Canvas() const { return canvas_; }
    // The canvas's sorting order; 0 without a canvas.
    int SortingOrder() const;
    // The static elements in the order the asset lists them.
    const std::vector<StaticUIElement*>& AllStaticElements() const { return allStaticElements_; }
    void SetAllStaticElements(std::vector<StaticUIElement*> elements) {
        allStaticElements_ = std::move(elements);
    }
    engine::GameObject* CachedGameObject() const { return cachedGameObject_; }

    // Runs the form's open step; UISystem calls it after the form is registered as open.
    void OnCustomOpen(void* userData) { OnOpen(userData); }
    // Closes this form's type through UIUtility.
    void CloseSelf();

    // "allStaticElements": ["@Path/To/Element", ...]. Subclasses append theirs with tuple_cat.
    static constexpr auto Fields() {
        return std::make_tuple(
            engine::Field("allStaticElements", &GameUIFormLogic::allStaticElements_));
    }

    // The sorting order a form at this group depth and position in its group draws with.
    static int SortingOrderFor(int uiGroupDepth, int depthInUIGroup) {
        return uiGroupDepth * 1000 + depthInUIGroup * 100;
    }

protected:
    void OnInit(void* userData) override;
    void OnOpen(void* userData) override;
    void OnClose(bool isShutdown, void* userData) override;
    // Shows the form again only if it is open: the manager resumes a new form before the
    // game has opened it.
    void OnResume() override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;
    void OnDepthChanged(int uiGroupDepth, int depthInUIGroup) override;

private:
    std::vector<StaticUIElement*> allStaticElements_;
    engine::Canvas* canvas_ = nullptr;
    engine::GameObject* cachedGameObject_ = nullptr;
};

}  // namespace game
