/*
 * Holds a scene's ambient light, fog and sky values and copies them into the global
 * RenderSettings. Each setter stores its value, then calls ApplyIfLive, which writes all six
 * values rather than just the changed one. While not live, an environment only stores them, and
 * OnEnable writes them later; the last environment to write wins.
 */
#include "engine/render/RenderEnvironment.h"

#include "engine/render/RenderSettings.h"

namespace engine {

void RenderEnvironment::SetAmbientLight(const Color& color) {
    ambientLight_ = color;
    ApplyIfLive();
}

void RenderEnvironment::SetFog(bool enabled) {
    fog_ = enabled;
    ApplyIfLive();
}

void RenderEnvironment::SetFogColor(const Color& color) {
    fogColor_ = color;
    ApplyIfLive();
}

void RenderEnvironment::SetFogStartDistance(float distance) {
    fogStartDistance_ = distance;
    ApplyIfLive();
}

void RenderEnvironment::SetFogEndDistance(float distance) {
    fogEndDistance_ = distance;
    ApplyIfLive();
}

void RenderEnvironment::SetSkyColor(const Color& color) {
    skyColor_ = color;
    ApplyIfLive();
}

void RenderEnvironment::Apply() const {
    RenderSettings::SetAmbientLight(ambientLight_);
    RenderSettings::SetFog(fog_);
    RenderSettings::SetFogColor(fogColor_);
    RenderSettings::SetFogStartDistance(fogStartDistance_);
    RenderSettings::SetFogEndDistance(fogEndDistance_);
    RenderSettings::SetSkyColor(skyColor_);
}

void RenderEnvironment::OnEnable() {
    Apply();
}

// Keeps edits to an inactive environment from overwriting the settings in force.
void RenderEnvironment::ApplyIfLive() const {
    if (IsActiveAndEnabled()) {
        Apply();
    }
}

}  // namespace engine
