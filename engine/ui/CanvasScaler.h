#pragma once

#include "engine/math/MathTypes.h"
#include "engine/scene/Behaviour.h"

namespace engine {

enum class CanvasScaleMode {
    // One canvas unit is scaleFactor pixels whatever the screen.
    ConstantPixelSize,
    // Canvas units follow the screen so that a layout made for referenceResolution fits.
    ScaleWithScreenSize,
};

enum class CanvasMatchMode {
    // Blends (in log space) between fitting the width (0) and fitting the height (1).
    MatchWidthOrHeight,
    // The smaller of the two ratios: the whole reference area stays visible and the canvas
    // grows along the other axis.
    Expand,
    // The larger of the two ratios: the canvas shrinks along the other axis and the reference
    // area is cropped.
    Shrink,
};

// Sets the scale of the root canvas on the same object. The defaults suit a 9:16 portrait
// game: UI authored at 1080 x 1920 in Expand mode keeps the whole authored column on every
// screen. On a wider screen the height fits and the canvas gains width at the sides (where
// the 3D view is pillar-boxed); on a taller phone the width fits and the canvas gains height.
class CanvasScaler : public Behaviour {
public:
    static constexpr float kReferenceWidth = 1080.0f;
    static constexpr float kReferenceHeight = 1920.0f;

    CanvasScaleMode UiScaleMode() const { return uiScaleMode_; }
    void SetUiScaleMode(CanvasScaleMode mode) { uiScaleMode_ = mode; }
    // Used by ConstantPixelSize; non-positive values are refused.
    float ScaleFactor() const { return scaleFactor_; }
    void SetScaleFactor(float scaleFactor);
    // Used by ScaleWithScreenSize; components must be positive or they are refused.
    const Vector2& ReferenceResolution() const { return referenceResolution_; }
    void SetReferenceResolution(const Vector2& resolution);
    CanvasMatchMode ScreenMatchMode() const { return screenMatchMode_; }
    void SetScreenMatchMode(CanvasMatchMode mode) { screenMatchMode_ = mode; }
    // 0 matches the width, 1 the height; clamped to [0, 1].
    float MatchWidthOrHeight() const { return matchWidthOrHeight_; }
    void SetMatchWidthOrHeight(float match);

    // Pixels per canvas unit on a screen of this size; 0 for an empty screen.
    float ScaleFactorFor(const Vector2& screenSize) const;

private:
    CanvasScaleMode uiScaleMode_ = CanvasScaleMode::ScaleWithScreenSize;
    float scaleFactor_ = 1.0f;
    Vector2 referenceResolution_{kReferenceWidth, kReferenceHeight};
    CanvasMatchMode screenMatchMode_ = CanvasMatchMode::Expand;
    float matchWidthOrHeight_ = 0.0f;
};

}  // namespace engine
