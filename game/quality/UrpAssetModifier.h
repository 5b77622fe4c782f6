#pragma once

namespace game {

// The quality system's handle on the renderer's switches. They are process-wide render
// settings, so this holds no state of its own; it exists so that everything the quality levels
// change goes through one place.
class UrpAssetModifier {
public:
    // Fraction of the screen size the 3D scene is drawn at before being stretched onto it.
    float RenderScale() const;
    void SetRenderScale(float scale);
    // Screen cameras draw into a half-float buffer (a full-screen copy per frame).
    bool HDR() const;
    void SetHDR(bool enabled);
    // The sun casts shadows at all.
    bool Shadow() const;
    void SetShadow(bool enabled);
    // Shadow edges are filtered over 3x3 samples instead of one.
    bool SoftShadow() const;
    void SetSoftShadow(bool enabled);
};

}  // namespace game
