#pragma once

#include <vector>

#include "engine/math/Rect.h"
#include "engine/scene/Behaviour.h"

namespace engine {

class Camera;
class Graphic;

enum class CanvasRenderMode {
    // Drawn after every camera, straight onto the screen.
    ScreenSpaceOverlay,
    // Drawn by worldCamera at planeDistance in front of it; covers the screen all the same.
    ScreenSpaceCamera,
    // A rect in the 3D world; neither laid out over the screen nor hit by pointers for now.
    WorldSpace,
};

// The root of a UI tree: where its rects are laid out and in which order it is drawn and hit.
// A canvas inside another canvas is a nested canvas: it is laid out like any rect and draws
// with its parent's sorting order unless overrideSorting is set.
//
// Order, bottom to top (the renderer draws this way, pointers hit the other way round):
// overlay canvases above screen-space camera canvases; within each, ascending effective
// sorting order; at equal sorting order, depth-first hierarchy order, root objects in creation
// order and children in sibling order, so a later sibling covers an earlier one and a child
// covers its parent.
class Canvas : public Behaviour {
public:
    static constexpr float kDefaultPlaneDistance = 100.0f;

    CanvasRenderMode RenderMode() const { return renderMode_; }
    void SetRenderMode(CanvasRenderMode mode) { renderMode_ = mode; }
    // The camera that draws a ScreenSpaceCamera canvas; not owned. Cameras do not exist yet,
    // so only the renderer will read it.
    Camera* WorldCamera() const { return worldCamera_; }
    void SetWorldCamera(Camera* camera) { worldCamera_ = camera; }
    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    float PlaneDistance() const { return planeDistance_; }
    void SetPlaneDistance(float distance) { planeDistance_ = distance; }
    // Nested canvases only: draw with this canvas's own sorting order.
    bool OverrideSorting() const { return overrideSorting_; }
    void SetOverrideSorting(bool overrideSorting) { overrideSorting_ = overrideSorting; }

    // True when no ancestor carries a Canvas.
    bool IsRootCanvas() const;
    const Canvas& RootCanvas() const;
    // The sorting order this canvas's graphics draw with.
    int EffectiveSortingOrder() const;
    // Canvas units to screen pixels: from a CanvasScaler on the root canvas, else 1.
    float ScaleFactor() const;
    bool IsScreenSpace() const;
    // The pixels a screen-space canvas covers: the whole screen. Empty for world space.
    Rect PixelRect() const;

    // Every active, enabled Graphic under an enabled screen-space canvas, bottom first.
    static void GetScreenGraphicsInDrawOrder(std::vector<Graphic*>& out);

protected:
    void Awake() override;

private:
    CanvasRenderMode renderMode_ = CanvasRenderMode::ScreenSpaceOverlay;
    Camera* worldCamera_ = nullptr;
    int sortingOrder_ = 0;
    float planeDistance_ = kDefaultPlaneDistance;
    bool overrideSorting_ = false;
};

}  // namespace engine
