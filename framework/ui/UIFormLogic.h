#pragma once

#include <string>

#include "engine/scene/Behaviour.h"

namespace engine {
class Transform;
}

namespace framework {

class UIForm;

// The behaviour of a UI form: the root object of every form asset carries one. The form
// manager drives it through the Internal* entry points; subclasses override the On* callbacks.
// A form is available from open to close and only then takes part in updates.
class UIFormLogic : public engine::Behaviour {
public:
    bool Available() const { return available_; }
    bool Visible() const { return visible_; }
    // Visibility is the active flag of the form's object.
    void SetVisible(bool visible);
    const std::string& Name() const;
    // The UIForm on the same object; null before init.
    UIForm* Form() const { return form_; }
    // Set by init; null before.
    engine::Transform* CachedTransform() const { return cachedTransform_; }

    // Entry points for the form manager (and tests standing in for it).
    void InternalInit(UIForm* form, void* userData) {
        form_ = form;
        OnInit(userData);
    }
    void InternalRecycle() { OnRecycle(); }
    void InternalOpen(void* userData) { OnOpen(userData); }
    void InternalClose(bool isShutdown, void* userData) { OnClose(isShutdown, userData); }
    void InternalPause() { OnPause(); }
    void InternalResume() { OnResume(); }
    void InternalCover() { OnCover(); }
    void InternalReveal() { OnReveal(); }
    void InternalRefocus(void* userData) { OnRefocus(userData); }
    void InternalUpdate(float elapseSeconds, float realElapseSeconds) {
        OnUpdate(elapseSeconds, realElapseSeconds);
    }
    void InternalDepthChanged(int uiGroupDepth, int depthInUIGroup) {
        OnDepthChanged(uiGroupDepth, depthInUIGroup);
    }

protected:
    // Once per instance, when it is first created: caches the transform.
    virtual void OnInit(void* userData);
    // When the pooled instance is freed for good.
    virtual void OnRecycle() {}
    // Makes the form available and visible.
    virtual void OnOpen(void* userData);
    // Makes the form invisible and unavailable.
    virtual void OnClose(bool isShutdown, void* userData);
    // A paused form is hidden and gets no updates until it resumes.
    virtual void OnPause();
    virtual void OnResume();
    // Another form of the group now lies on top of this one, or no longer does.
    virtual void OnCover() {}
    virtual void OnReveal() {}
    // Brought back to the top of its group.
    virtual void OnRefocus(void* userData) {}
    virtual void OnUpdate(float elapseSeconds, float realElapseSeconds) {}
    // depthInUIGroup counts from 1 at the bottom of the group.
    virtual void OnDepthChanged(int uiGroupDepth, int depthInUIGroup) {}

    void SetAvailable(bool available) { available_ = available; }

private:
    UIForm* form_ = nullptr;
    bool available_ = false;
    bool visible_ = true;
    engine::Transform* cachedTransform_ = nullptr;
};

}  // namespace framework
