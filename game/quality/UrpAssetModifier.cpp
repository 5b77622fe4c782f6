/*
 * Forwards each getter and setter straight to the engine's static render settings, so separate
 * instances read and write the same values. A setting outlives the modifier that made it:
 * replacing the object resets nothing, and QualitySystem::OnDisable sets the scale back to 1
 * explicitly.
 */
#include "game/quality/UrpAssetModifier.h"

#include "engine/render/RenderSettings.h"

namespace game {

float UrpAssetModifier::RenderScale() const {
    return engine::RenderSettings::RenderScale();
}

void UrpAssetModifier::SetRenderScale(float scale) {
    engine::RenderSettings::SetRenderScale(scale);
}

bool UrpAssetModifier::HDR() const {
    return engine::RenderSettings::Hdr();
}

void UrpAssetModifier::SetHDR(bool enabled) {
    engine::RenderSettings::SetHdr(enabled);
}

bool UrpAssetModifier::Shadow() const {
    return engine::RenderSettings::Shadows();
}

void UrpAssetModifier::SetShadow(bool enabled) {
    engine::RenderSettings::SetShadows(enabled);
}

bool UrpAssetModifier::SoftShadow() const {
    return engine::RenderSettings::SoftShadows();
}

void UrpAssetModifier::SetSoftShadow(bool enabled) {
    engine::RenderSettings::SetSoftShadows(enabled);
}

}  // namespace game
