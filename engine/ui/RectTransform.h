#pragma once

#include <array>

#include "engine/math/MathTypes.h"
#include "engine/math/Rect.h"
#include "engine/scene/Component.h"

namespace engine {

class Canvas;
class GameObject;

// The 2D layout of a UI element. It sits beside the object's Transform: the layout owns the
// element's position (anchors, pivot, anchored position, size), while the Transform's local
// rotation and local scale still turn and scale the element about its pivot, so a spinner or a
// scale tween on the Transform works on UI too (a positive turn about Z is counter-clockwise on
// screen). The Transform's position is not read here: move UI with SetAnchoredPosition.
//
// Units: a rect is laid out in its canvas's units (reference pixels once a CanvasScaler is
// present). Screen coordinates are pixels with the origin at the bottom-left corner of the
// surface and y growing upwards, the same as Screen::SafeArea() and every pointer position.
//
// The parent rect is the RectTransform of the nearest ancestor that has one; a root Canvas
// ends the chain and lays its own rect over the whole screen (ScreenSpaceOverlay and
// ScreenSpaceCamera) or keeps its own size (WorldSpace, which has no screen mapping until
// cameras exist). Rects outside any canvas are not on screen.
class RectTransform : public Component {
public:
    enum class Axis { Horizontal, Vertical };

    // The object's RectTransform, added when it has none.
    static RectTransform& GetOrAdd(GameObject& object);

    // Normalised points of the parent rect the corners hang from.
    const Vector2& AnchorMin() const { return anchorMin_; }
    void SetAnchorMin(const Vector2& anchorMin) { anchorMin_ = anchorMin; }
    const Vector2& AnchorMax() const { return anchorMax_; }
    void SetAnchorMax(const Vector2& anchorMax) { anchorMax_ = anchorMax; }
    // Normalised point of this rect that stays put while it resizes, turns and scales.
    const Vector2& Pivot() const { return pivot_; }
    void SetPivot(const Vector2& pivot) { pivot_ = pivot; }
    // The pivot's offset from the anchor point (the anchors' lerp by the pivot).
    const Vector2& AnchoredPosition() const { return anchoredPosition_; }
    void SetAnchoredPosition(const Vector2& position) { anchoredPosition_ = position; }
    // Size minus the distance between the anchors.
    const Vector2& SizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(const Vector2& sizeDelta) { sizeDelta_ = sizeDelta; }

    // Offsets of the lower-left and upper-right corners from their anchors. Setting one keeps
    // the opposite corner where it is.
    Vector2 OffsetMin() const;
    void SetOffsetMin(const Vector2& offsetMin);
    Vector2 OffsetMax() const;
    void SetOffsetMax(const Vector2& offsetMax);

    // Makes the rect this long along the axis with the anchors as they are; the pivot stays.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    RectTransform* ParentRect() const;
    // The nearest Canvas on this object or above it; nullptr outside any canvas.
    Canvas* GetCanvas() const;

    // This rect in its own space: the pivot is the origin.
    engine::Rect Rect() const;
    // Corners in the order lower-left, upper-left, upper-right, lower-right.
    std::array<Vector3, 4> GetLocalCorners() const;
    // Under a screen-space canvas the world of the UI is the screen: corners in screen pixels
    // (z = 0). Under a world-space canvas: the canvas Transform's world space.
    std::array<Vector3, 4> GetWorldCorners() const;

    // True when the root canvas above lays out over the screen.
    bool IsOnScreen() const;
    // 2D affine map (column vectors, the third column is the translation) from this rect's
    // space to screen pixels. Identity when not on screen.
    glm::mat3 LocalToScreenMatrix() const;
    // Axis-aligned bounds in screen pixels of the turned and scaled rect; empty off screen.
    engine::Rect ScreenRect() const;
    // Tests the point in this rect's own space, so turned rects are hit exactly.
    bool ContainsScreenPoint(const Vector2& screenPoint) const;

    // Screen pixels to the rect's own space. False when the rect is not on screen or is
    // scaled to nothing.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect,
                                                   const Vector2& screenPoint, Vector2& localPoint);

private:
    struct Layout {
        engine::Rect rect;
        // This rect's space to the root canvas's rect space.
        glm::mat3 toRoot{1.0f};
        const Canvas* root = nullptr;
        engine::Rect rootRect;
    };
    Layout ComputeLayout() const;
    // Pivot position and turn/scale in the parent rect's space.
    glm::mat3 LocalToParent(const engine::Rect& parentRect) const;
    static glm::mat3 RootToScreen(const Canvas& root, const engine::Rect& rootRect);
    static bool ScreenToLocal(const Layout& layout, const Vector2& screenPoint,
                              Vector2& localPoint);

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 anchoredPosition_{0.0f, 0.0f};
    Vector2 sizeDelta_{100.0f, 100.0f};
};

}  // namespace engine
