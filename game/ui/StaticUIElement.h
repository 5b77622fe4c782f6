#pragma once

#include <tuple>

#include "engine/scene/Behaviour.h"

namespace engine {
class Transform;
}

namespace game {

class GameUIFormLogic;

// A piece of a form that follows the form's life cycle: the form lists it in its asset and
// calls it on init, open, update, close and every depth change, in list order. All but
// OnInit do nothing here.
class StaticUIElement : public engine::Behaviour {
public:
    GameUIFormLogic* OwnerForm() const { return ownerForm_; }
    void SetOwnerForm(GameUIFormLogic* form) { ownerForm_ = form; }
    // Set by OnInit; null before.
    engine::Transform* CacheTransform() const { return cacheTransform_; }

    virtual void OnInit(void* userData);
    virtual void OnOpen(void* userData) {}
    virtual void OnUpdate(float elapseSeconds, float realElapseSeconds) {}
    virtual void OnClose() {}
    // The form's canvas now draws with this sorting order.
    virtual void OnDepthChanged(int sortingOrder) {}

    // No fields of its own; subclasses add theirs to this tuple.
    static constexpr auto Fields() { return std::tuple<>(); }

private:
    GameUIFormLogic* ownerForm_ = nullptr;
    engine::Transform* cacheTransform_ = nullptr;
};

}  // namespace game
