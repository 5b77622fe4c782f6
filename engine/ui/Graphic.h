#pragma once

#include "engine/math/Color.h"
#include "engine/math/MathTypes.h"
#include "engine/scene/Behaviour.h"

namespace engine {

class Canvas;
class MaterialAsset;
class RectTransform;

// Something a canvas draws over its RectTransform (added on Awake if the object has none).
// It is also what pointers hit: an active, enabled graphic with raycastTarget set whose
// canvas groups block raycasts is a raycast target, whatever its alpha, so a fully transparent
// graphic still catches taps. The base class draws nothing and serves as an invisible target.
// Subclasses that override Awake call Graphic::Awake.
class Graphic : public Behaviour {
public:
    const engine::Color& Color() const { return color_; }
    void SetColor(const engine::Color& color) { color_ = color; }
    bool RaycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool raycastTarget) { raycastTarget_ = raycastTarget; }
    // Not owned; nullptr draws with the renderer's default UI material. Swapping in a grey
    // material is how the game greys out a graphic.
    MaterialAsset* Material() const { return material_; }
    void SetMaterial(MaterialAsset* material) { material_ = material; }

    RectTransform* GetRectTransform() const;
    // The nearest canvas above (or on) this graphic's object.
    Canvas* GetCanvas() const;

    // Whether a pointer at this screen position hits the graphic; by default inside its rect.
    virtual bool Raycast(const Vector2& screenPoint) const;

protected:
    void Awake() override;

private:
    engine::Color color_ = engine::Color::White();
    bool raycastTarget_ = true;
    MaterialAsset* material_ = nullptr;
};

}  // namespace engine
