/*
 * Combines the canvas groups that apply to an object by walking from it up through its parents.
 * Alphas multiply, while a flag holds only if the visited groups all agree. Each query repeats the
 * walk, and with no group the results are 1 and true.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/math/Mathf.h"
#include "engine/scene/GameObject.h"

namespace engine {
namespace {

// Calls visit(group) for every group that counts for the object, nearest first.
template <typename Visit>
void ForEachGroup(const GameObject& object, Visit visit) {
    for (const Transform* t = &object.GetTransform(); t != nullptr; t = t->Parent()) {
        bool stop = false;
        for (const auto& component : t->GetGameObject().Components()) {
            const auto* group = dynamic_cast<const CanvasGroup*>(component.get());
            // Skipped before its IgnoreParentGroups() is read, so a disabled group cannot cut off
            // its parents.
            if (group == nullptr || !group->IsActiveAndEnabled()) {
                continue;
            }
            visit(*group);
            stop = stop || group->IgnoreParentGroups();
        }
        if (stop) {
            return;
        }
    }
}

}  // namespace

void CanvasGroup::SetAlpha(float alpha) {
    alpha_ = Mathf::Clamp01(alpha);
}

float CanvasGroup::EffectiveAlpha(const GameObject& object) {
    float alpha = 1.0f;
    // Groups of 0.5 on the object and 0.5 on its parent give 0.25.
    ForEachGroup(object, [&](const CanvasGroup& group) { alpha *= group.Alpha(); });
    return alpha;
}

bool CanvasGroup::EffectiveInteractable(const GameObject& object) {
    bool interactable = true;
    ForEachGroup(object, [&](const CanvasGroup& group) {
        interactable = interactable && group.Interactable();
    });
    return interactable;
}

bool CanvasGroup::EffectiveBlocksRaycasts(const GameObject& object) {
    bool blocks = true;
    ForEachGroup(object,
                 [&](const CanvasGroup& group) { blocks = blocks && group.BlocksRaycasts(); });
    return blocks;
}

}  // namespace engine
