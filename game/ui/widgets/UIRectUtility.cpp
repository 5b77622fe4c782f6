/*
 * Converts between a rect's anchored position and the screen point of its pivot.
 * PivotWorldPosition reads the point through the rect's own matrix. For the other direction,
 * AnchoredPositionAt brings the point into the parent's local space and measures it from the
 * anchor point, and SetPivotWorldPosition applies that result.
 */
#include "game/ui/widgets/UIRectUtility.h"

#include "engine/ui/RectTransform.h"

namespace game {

engine::Vector3 UIRectUtility::PivotWorldPosition(const engine::RectTransform& rect) {
    if (!rect.IsOnScreen()) {
        return engine::Vector3(0.0f);
    }
    // The pivot is the origin of the rect's local space; the third component of 1 makes the
    // matrix's translation count.
    const glm::vec3 pivot = rect.LocalToScreenMatrix() * glm::vec3(0.0f, 0.0f, 1.0f);
    return engine::Vector3(pivot.x, pivot.y, 0.0f);
}

bool UIRectUtility::AnchoredPositionAt(const engine::RectTransform& rect,
                                       const engine::Vector3& worldPosition,
                                       engine::Vector2& anchoredPosition) {
    const engine::RectTransform* parent = rect.ParentRect();
    engine::Vector2 local;
    if (parent == nullptr ||
        !engine::RectTransform::ScreenPointToLocalPointInRectangle(
            *parent, engine::Vector2(worldPosition.x, worldPosition.y), local)) {
        return false;
    }
    // The pivot hangs from the anchor point by the anchored position.
    const engine::Rect parentRect = parent->Rect();
    // Between spread anchors the reference point sits at the pivot's share: anchors 0.2 and 0.6
    // with pivot 0.5 give 0.4, so in a parent that starts at -50 and is 100 wide it lies at -10.
    const engine::Vector2 anchorPoint =
        parentRect.Position() +
        parentRect.Size() *
            (rect.AnchorMin() + (rect.AnchorMax() - rect.AnchorMin()) * rect.Pivot());
    anchoredPosition = local - anchorPoint;
    return true;
}

bool UIRectUtility::SetPivotWorldPosition(engine::RectTransform& rect,
                                          const engine::Vector3& worldPosition) {
    engine::Vector2 anchored;
    if (!AnchoredPositionAt(rect, worldPosition, anchored)) {
        return false;
    }
    rect.SetAnchoredPosition(anchored);
    return true;
}

}  // namespace game
