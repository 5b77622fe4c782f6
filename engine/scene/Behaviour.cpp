/*
 * Turns changes of the enabled flag, awake state and object activity into paired OnEnable and
 * OnDisable calls.
 */
#include "engine/scene/Behaviour.h"

#include "engine/scene/GameObject.h"

namespace engine {

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) {
        return;
    }
    enabled_ = enabled;
    RefreshActivation();
}

bool Behaviour::IsActiveAndEnabled() const {
    return enabled_ && !IsDestroying() && GetGameObject().ActiveInHierarchy();
}

void Behaviour::RefreshActivation() {
    const bool shouldBeEnabled = awoken_ && enabled_ && GetGameObject().ActiveInHierarchy();
    if (shouldBeEnabled && !enabledCalled_) {
        // Flipped before the callback, so an OnEnable that disables its own behaviour gets its
        // OnDisable from the nested call.
        enabledCalled_ = true;
        OnEnable();
    } else if (!shouldBeEnabled && enabledCalled_) {
        enabledCalled_ = false;
        OnDisable();
    }
}

}  // namespace engine
