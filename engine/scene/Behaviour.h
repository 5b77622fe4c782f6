#pragma once

#include "engine/scene/Component.h"

namespace engine {

// A component with per-frame callbacks. The main loop calls Update, LateUpdate and FixedUpdate
// on every behaviour that is enabled and whose object is active in the hierarchy, ordered by
// ExecutionOrder() and then by the order the behaviours were added.
//
// Lifecycle: Awake once when its object is first active, OnEnable/OnDisable whenever it
// becomes (in)active-and-enabled, Start once before its first Update or FixedUpdate,
// OnDestroy when freed.
class Behaviour : public Component {
public:
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    // Lower values run first within every pass. Fixed per class: it is read once, when the
    // behaviour is added to the main loop's update list.
    virtual int ExecutionOrder() const { return 0; }

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnApplicationFocus(bool hasFocus) {}
    virtual void OnApplicationQuit() {}

private:
    friend class GameObject;
    friend class World;
    friend class BehaviourList;

    // Brings OnEnable/OnDisable in line with the current active-and-enabled state.
    void RefreshActivation();

    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    // Whether OnEnable ran without a matching OnDisable yet.
    bool enabledCalled_ = false;
    bool registered_ = false;
};

}  // namespace engine
