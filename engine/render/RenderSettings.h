#pragma once

#include "engine/math/Color.h"

namespace engine {

// Scene lighting and the quality switches, shared by every camera. Like Screen these are
// process-wide, so game code (the quality system) can set them whether or not a GPU renderer
// exists.
class RenderSettings {
public:
    // Added to every lit surface, times its base colour.
    static const Color& AmbientLight();
    static void SetAmbientLight(const Color& color);

    // Linear distance fog: none before the start distance, all fog colour from the end.
    static bool Fog();
    static void SetFog(bool enabled);
    static const Color& FogColor();
    static void SetFogColor(const Color& color);
    static float FogStartDistance();
    static void SetFogStartDistance(float distance);
    static float FogEndDistance();
    static void SetFogEndDistance(float distance);

    // What cameras that clear with CameraClearFlags::Sky fill the picture with.
    static const Color& SkyColor();
    static void SetSkyColor(const Color& color);

    // Fraction of the screen size at which cameras that draw to the screen render before
    // being stretched onto it; clamped to [0.1, 2]. Cameras with a target texture ignore it.
    static float RenderScale();
    static void SetRenderScale(float scale);
    // Screen cameras draw into a half-float buffer that is copied to the screen at the end of
    // the frame: colours above 1 are kept until then, so a transparent surface over a bright
    // one darkens it from its real brightness. Costs a full-screen copy per frame. Cameras with
    // a target texture draw in that texture's format.
    static bool Hdr();
    static void SetHdr(bool enabled);
    // Shadow map for the directional light.
    static bool Shadows();
    static void SetShadows(bool enabled);
    // Filtered (3x3 samples) instead of single-sample shadow edges.
    static bool SoftShadows();
    static void SetSoftShadows(bool enabled);
    // Side of the square shadow map in texels, clamped to [256, 4096].
    static int ShadowResolution();
    static void SetShadowResolution(int texels);
    // How far in front of the camera shadows are drawn; the map covers this much of the view.
    static float ShadowDistance();
    static void SetShadowDistance(float distance);

    // Back to the defaults: bluish-grey ambient, no fog, a blue sky, full scale, HDR off (the
    // game's quality levels turn it on), soft shadows on with a 2048-texel map over 60 units.
    static void Reset();

private:
    RenderSettings() = delete;
};

}  // namespace engine
