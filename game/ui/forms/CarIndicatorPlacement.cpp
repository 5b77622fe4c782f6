/*
 * Carries a level point into the parent's rect space in one pass: level camera viewport, then
 * screen pixels, then a local point, then an offset from the marker's anchor point. Every early
 * return comes before the marker is written to, so it moves only when the result is Placed.
 */
#include "game/ui/forms/CarIndicatorPlacement.h"

#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/camera/LevelCameraEntity.h"
#include "game/camera/LevelCameraSystem.h"
#include "game/camera/UICamera.h"

namespace game {

MarkerPlacement PlaceMarkerAtWorldPoint(const engine::RectTransform& parent,
                                        engine::RectTransform& marker, const engine::Vector3& world,
                                        engine::Vector2 offset) {
    const LevelCameraSystem* cameras = LevelCameraSystem::Get();
    const LevelCameraEntity* entity = cameras != nullptr ? cameras->CurrentCamera() : nullptr;
    const engine::Camera* camera = entity != nullptr ? entity->Camera() : nullptr;
    if (camera == nullptr) {
        return MarkerPlacement::NoCamera;
    }
    const engine::Vector3 viewport = camera->WorldToViewportPoint(world);
    // A point behind the camera projects mirrored onto the screen.
    if (viewport.z <= 0.0f) {
        return MarkerPlacement::NotOnScreen;
    }
    const UICamera* ui = UICamera::Current();
    // Viewport coordinates don't depend on a camera's pixel size, so the UI camera can turn the
    // level camera's point into pixels. With no UI camera the level camera does both steps.
    const engine::Camera* screenCamera =
        ui != nullptr && ui->Camera() != nullptr ? ui->Camera() : camera;
    const engine::Vector3 screen = screenCamera->ViewportToScreenPoint(viewport);
    engine::Vector2 localPoint;
    if (!engine::RectTransform::ScreenPointToLocalPointInRectangle(
            parent, engine::Vector2(screen.x, screen.y), localPoint)) {
        return MarkerPlacement::NotOnScreen;
    }
    // The point is in the parent's rect space; the marker's pivot hangs from its anchor point.
    const engine::Rect parentRect = parent.Rect();
    // A parent rect at (-100, -50) sized 200 by 100, with both anchors at 0.5, gives (-100, -50) +
    // (200, 100) * 0.5 = (0, 0).
    const engine::Vector2 anchorPoint =
        parentRect.Position() +
        parentRect.Size() *
            (marker.AnchorMin() + (marker.AnchorMax() - marker.AnchorMin()) * marker.Pivot());
    marker.SetAnchoredPosition(localPoint + offset - anchorPoint);
    return MarkerPlacement::Placed;
}

}  // namespace game
