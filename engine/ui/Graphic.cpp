/*
 * Ties a graphic to the RectTransform on its own object: Awake makes sure there is one, and the
 * default hit test looks it up on each call, counting a missing one as no hit.
 */
#include "engine/ui/Graphic.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Graphic::Awake() {
    RectTransform::GetOrAdd(GetGameObject());
}

RectTransform* Graphic::GetRectTransform() const {
    return GetGameObject().GetComponent<RectTransform>();
}

Canvas* Graphic::GetCanvas() const {
    return GetGameObject().GetComponentInParent<Canvas>();
}

bool Graphic::Raycast(const Vector2& screenPoint) const {
    const RectTransform* rect = GetRectTransform();
    return rect != nullptr && rect->ContainsScreenPoint(screenPoint);
}

}  // namespace engine
