#pragma once

#include "engine/scene/Behaviour.h"

namespace engine {

class GameObject;

// Fades and locks a whole UI subtree. Groups combine up the hierarchy: alphas multiply,
// interactable and blocksRaycasts must hold for every group, and a group with
// ignoreParentGroups ends the walk. Disabled groups and groups on inactive objects count for
// nothing. A group at alpha 0 still blocks raycasts unless told otherwise.
class CanvasGroup : public Behaviour {
public:
    // Clamped to [0, 1].
    float Alpha() const { return alpha_; }
    void SetAlpha(float alpha);
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool interactable) { interactable_ = interactable; }
    bool BlocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool blocks) { blocksRaycasts_ = blocks; }
    bool IgnoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool ignore) { ignoreParentGroups_ = ignore; }

    // The combined values of every group on the object and above it.
    static float EffectiveAlpha(const GameObject& object);
    static bool EffectiveInteractable(const GameObject& object);
    static bool EffectiveBlocksRaycasts(const GameObject& object);

private:
    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

}  // namespace engine
