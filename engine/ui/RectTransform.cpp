/*
 * Works out where a UI rect lies by walking up its chain of parent rects to the root canvas.
 * ComputeLayout is the core: it returns the rect in its own space, the map from there to the
 * root's space, and the root itself. RootToScreen adds the last step to pixels, and the corner,
 * bounds and hit queries combine the two or invert them. Nothing is cached: setters only store
 * fields and each query walks the chain again, so a change to a parent shows in the next query.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {
namespace {

// The third coordinate of 1 makes the map's translation count; converting back to Vector2 drops
// it.
Vector2 Apply(const glm::mat3& m, const Vector2& p) {
    return Vector2(m * glm::vec3(p, 1.0f));
}

// Affine 2D maps whose linear part is (near) singular map the rect onto a line or a point,
// which no pointer can hit and no local point can be recovered from.
bool Invert(const glm::mat3& m, glm::mat3& inverse) {
    const float det = m[0][0] * m[1][1] - m[1][0] * m[0][1];
    // Negated so that a NaN determinant is refused too. A uniform scale of 0.001 gives 1e-6 and
    // still inverts, while a zero scale on either axis does not.
    if (!(std::fabs(det) > 1e-12f)) {
        return false;
    }
    inverse = glm::inverse(m);
    return true;
}

// The pivot lands on the origin: size (100, 40) with pivot (0.5, 0) spans x from -50 to 50 and y
// from 0 to 40.
Rect RectAroundPivot(const Vector2& size, const Vector2& pivot) {
    return Rect(-pivot * size, size);
}

}  // namespace

RectTransform& RectTransform::GetOrAdd(GameObject& object) {
    if (auto* existing = object.GetComponent<RectTransform>()) {
        return *existing;
    }
    return *object.AddComponent<RectTransform>();
}

Vector2 RectTransform::OffsetMin() const {
    return anchoredPosition_ - sizeDelta_ * pivot_;
}

void RectTransform::SetOffsetMin(const Vector2& offsetMin) {
    // With size 100, pivot 0.5 and position 0 on one axis, the minimum is -50. Setting it to -30
    // gives a change of 20, so size 80 and position 10, and the maximum is still 10 + 40 = 50.
    const Vector2 change = offsetMin - OffsetMin();
    sizeDelta_ -= change;
    anchoredPosition_ += change * (Vector2(1.0f) - pivot_);
}

Vector2 RectTransform::OffsetMax() const {
    return anchoredPosition_ + sizeDelta_ * (Vector2(1.0f) - pivot_);
}

void RectTransform::SetOffsetMax(const Vector2& offsetMax) {
    const Vector2 change = offsetMax - OffsetMax();
    sizeDelta_ += change;
    // The pivot moves by its own share of the growth, which holds the lower-left corner still;
    // with pivot 0 the position does not change.
    anchoredPosition_ += change * pivot_;
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = axis == Axis::Horizontal ? 0 : 1;
    const RectTransform* parent = ParentRect();
    const float parentSize = parent != nullptr ? parent->Rect().Size()[i] : 0.0f;
    // Stretched anchors already supply part of the length. In a parent 400 wide with anchors at
    // 0.25 and 0.75 they give 200, so asking for 250 stores 50.
    sizeDelta_[i] = size - parentSize * (anchorMax_[i] - anchorMin_[i]);
}

RectTransform* RectTransform::ParentRect() const {
    // Ancestors without a RectTransform are skipped, so their turn and scale have no part in the
    // layout.
    for (const Transform* t = GetTransform().Parent(); t != nullptr; t = t->Parent()) {
        if (auto* rect = t->GetGameObject().GetComponent<RectTransform>()) {
            return rect;
        }
    }
    return nullptr;
}

Canvas* RectTransform::GetCanvas() const {
    return GetGameObject().GetComponentInParent<Canvas>();
}

glm::mat3 RectTransform::LocalToParent(const engine::Rect& parentRect) const {
    const Vector2 parentSize = parentRect.Size();
    // In a parent spanning -200 to 200, anchors 0 and 1 with pivot 0.25 put the anchor point at
    // -100.
    const Vector2 anchorPoint =
        parentRect.Position() + parentSize * (anchorMin_ + (anchorMax_ - anchorMin_) * pivot_);
    const Vector2 pivotPosition = anchorPoint + anchoredPosition_;

    // The Transform turns and scales the rect about its pivot. Only the part of the turn that
    // shows in the screen plane matters: a turn about Z turns the rect, a turn about X or Y
    // foreshortens it.
    const Transform& transform = GetTransform();
    // The first two columns are the turned X and Y axes, and leaving out their z projects them
    // onto the screen plane: 60 degrees about Y halves the width.
    const glm::mat3 rotation = glm::mat3_cast(transform.LocalRotation());
    const Vector3& scale = transform.LocalScale();
    glm::mat3 m(1.0f);
    m[0] = glm::vec3(rotation[0].x * scale.x, rotation[0].y * scale.x, 0.0f);
    m[1] = glm::vec3(rotation[1].x * scale.y, rotation[1].y * scale.y, 0.0f);
    m[2] = glm::vec3(pivotPosition, 1.0f);
    return m;
}

glm::mat3 RectTransform::RootToScreen(const Canvas& root, const engine::Rect& rootRect) {
    const float scale = root.ScaleFactor();
    const engine::Rect pixels = root.PixelRect();
    glm::mat3 m(1.0f);
    m[0][0] = scale;
    m[1][1] = scale;
    // Puts the root rect's lower-left corner on that of the pixel area. With scale 2, a root rect
    // starting at (-480, -270) and pixels starting at (0, 0), the translation is (960, 540).
    m[2] = glm::vec3(pixels.Position() - rootRect.Position() * scale, 1.0f);
    return m;
}

RectTransform::Layout RectTransform::ComputeLayout() const {
    // The root canvas ends the recursion. Its toRoot stays the identity, and its own anchors and
    // anchored position are not used.
    if (const Canvas* canvas = GetGameObject().GetComponent<Canvas>();
        canvas != nullptr && canvas->IsRootCanvas()) {
        Layout layout;
        if (canvas->IsScreenSpace()) {
            const float scale = canvas->ScaleFactor();
            const Vector2 pixels = canvas->PixelRect().Size();
            // A scale of zero or less yields an empty rect instead of a division by zero; 1920
            // pixels at scale 2 become 960 units.
            layout.rect = RectAroundPivot(scale > 0.0f ? pixels / scale : Vector2(0.0f), pivot_);
        } else {
            layout.rect = RectAroundPivot(sizeDelta_, pivot_);
        }
        layout.root = canvas;
        layout.rootRect = layout.rect;
        return layout;
    }
    Layout layout;
    engine::Rect parentRect;
    if (const RectTransform* parent = ParentRect()) {
        const Layout parentLayout = parent->ComputeLayout();
        parentRect = parentLayout.rect;
        layout.toRoot = parentLayout.toRoot;
        layout.root = parentLayout.root;
        layout.rootRect = parentLayout.rootRect;
    }
    const Vector2 size = parentRect.Size() * (anchorMax_ - anchorMin_) + sizeDelta_;
    layout.rect = RectAroundPivot(size, pivot_);
    // The order matters: with column vectors the rightmost map applies first, so a point goes into
    // the parent's space and from there to the root's.
    layout.toRoot = layout.toRoot * LocalToParent(parentRect);
    return layout;
}

engine::Rect RectTransform::Rect() const {
    return ComputeLayout().rect;
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    const engine::Rect r = Rect();
    return {Vector3(r.XMin(), r.YMin(), 0.0f), Vector3(r.XMin(), r.YMax(), 0.0f),
            Vector3(r.XMax(), r.YMax(), 0.0f), Vector3(r.XMax(), r.YMin(), 0.0f)};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    const Layout layout = ComputeLayout();
    std::array<Vector3, 4> corners = GetLocalCorners();
    // Without a root canvas there is no outer space to map to, so the corners stay in the rect's
    // own space.
    if (layout.root == nullptr) {
        return corners;
    }
    if (layout.root->IsScreenSpace()) {
        const glm::mat3 toScreen = RootToScreen(*layout.root, layout.rootRect) * layout.toRoot;
        for (Vector3& c : corners) {
            c = Vector3(Apply(toScreen, Vector2(c)), 0.0f);
        }
    } else {
        const glm::mat4& canvasToWorld = layout.root->GetTransform().LocalToWorldMatrix();
        for (Vector3& c : corners) {
            // The point lies on the canvas plane at z = 0, and w = 1 lets the canvas's translation
            // apply.
            c = Vector3(canvasToWorld * glm::vec4(Apply(layout.toRoot, Vector2(c)), 0.0f, 1.0f));
        }
    }
    return corners;
}

bool RectTransform::IsOnScreen() const {
    const Layout layout = ComputeLayout();
    return layout.root != nullptr && layout.root->IsScreenSpace();
}

glm::mat3 RectTransform::LocalToScreenMatrix() const {
    const Layout layout = ComputeLayout();
    // The identity can't be told from a real mapping, so a caller that must know the difference
    // asks IsOnScreen.
    if (layout.root == nullptr || !layout.root->IsScreenSpace()) {
        return glm::mat3(1.0f);
    }
    return RootToScreen(*layout.root, layout.rootRect) * layout.toRoot;
}

engine::Rect RectTransform::ScreenRect() const {
    if (!IsOnScreen()) {
        return engine::Rect();
    }
    const std::array<Vector3, 4> corners = GetWorldCorners();
    // Both bounds start from a real corner, since starting from zero would stretch them to the
    // screen origin. A 100 by 100 rect turned 45 degrees gets bounds about 141 wide.
    Vector2 lo(corners[0]);
    Vector2 hi(corners[0]);
    for (const Vector3& c : corners) {
        lo = glm::min(lo, Vector2(c));
        hi = glm::max(hi, Vector2(c));
    }
    return engine::Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y);
}

bool RectTransform::ScreenToLocal(const Layout& layout, const Vector2& screenPoint,
                                  Vector2& localPoint) {
    if (layout.root == nullptr || !layout.root->IsScreenSpace()) {
        return false;
    }
    glm::mat3 toLocal;
    // On either failure localPoint keeps the value the caller gave it.
    if (!Invert(RootToScreen(*layout.root, layout.rootRect) * layout.toRoot, toLocal)) {
        return false;
    }
    localPoint = Apply(toLocal, screenPoint);
    return true;
}

bool RectTransform::ContainsScreenPoint(const Vector2& screenPoint) const {
    // One layout serves both the mapping and the rect tested, so the chain is walked once per hit
    // test.
    const Layout layout = ComputeLayout();
    Vector2 local;
    return ScreenToLocal(layout, screenPoint, local) && layout.rect.Contains(local);
}

bool RectTransform::ScreenPointToLocalPointInRectangle(const RectTransform& rect,
                                                       const Vector2& screenPoint,
                                                       Vector2& localPoint) {
    return ScreenToLocal(rect.ComputeLayout(), screenPoint, localPoint);
}

}  // namespace engine
