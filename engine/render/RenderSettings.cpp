/*
 * Keeps the process-wide rendering settings in one static object, which the getters, the setters
 * and Reset all reach through TheValues. Setters store what they are given, except that render
 * scale, shadow resolution and shadow distance are limited first. Nothing is announced on a
 * change; it is seen when a setting is next read. The colour getters return references into that
 * object, so a held reference shows later changes, Reset included.
 */
#include "engine/render/RenderSettings.h"

#include <algorithm>

namespace engine {
namespace {

// Reset restores these initialisers. The ambient, fog and sky values must stay equal to
// RenderEnvironment's own defaults, which its header promises are the same.
struct Values {
    Color ambientLight{0.35f, 0.37f, 0.42f, 1.0f};
    bool fog = false;
    Color fogColor{0.6f, 0.7f, 0.8f, 1.0f};
    float fogStart = 0.0f;
    float fogEnd = 300.0f;
    // The same blue a new camera clears with, so switching a camera to the sky changes nothing
    // until a scene sets its own.
    Color skyColor{0.19f, 0.30f, 0.47f, 1.0f};
    float renderScale = 1.0f;
    // Off until asked for: it costs a full-screen copy every frame.
    bool hdr = false;
    bool shadows = true;
    bool softShadows = true;
    int shadowResolution = 2048;
    float shadowDistance = 60.0f;
};

Values& TheValues() {
    static Values values;
    return values;
}

}  // namespace

const Color& RenderSettings::AmbientLight() {
    return TheValues().ambientLight;
}

void RenderSettings::SetAmbientLight(const Color& color) {
    TheValues().ambientLight = color;
}

bool RenderSettings::Fog() {
    return TheValues().fog;
}

void RenderSettings::SetFog(bool enabled) {
    TheValues().fog = enabled;
}

const Color& RenderSettings::FogColor() {
    return TheValues().fogColor;
}

void RenderSettings::SetFogColor(const Color& color) {
    TheValues().fogColor = color;
}

float RenderSettings::FogStartDistance() {
    return TheValues().fogStart;
}

void RenderSettings::SetFogStartDistance(float distance) {
    TheValues().fogStart = distance;
}

float RenderSettings::FogEndDistance() {
    return TheValues().fogEnd;
}

void RenderSettings::SetFogEndDistance(float distance) {
    TheValues().fogEnd = distance;
}

const Color& RenderSettings::SkyColor() {
    return TheValues().skyColor;
}

void RenderSettings::SetSkyColor(const Color& color) {
    TheValues().skyColor = color;
}

float RenderSettings::RenderScale() {
    return TheValues().renderScale;
}

void RenderSettings::SetRenderScale(float scale) {
    // A scale of 0 is stored as 0.1 and one of 3 as 2, so it stays above zero.
    TheValues().renderScale = std::clamp(scale, 0.1f, 2.0f);
}

bool RenderSettings::Hdr() {
    return TheValues().hdr;
}

void RenderSettings::SetHdr(bool enabled) {
    TheValues().hdr = enabled;
}

bool RenderSettings::Shadows() {
    return TheValues().shadows;
}

void RenderSettings::SetShadows(bool enabled) {
    TheValues().shadows = enabled;
}

bool RenderSettings::SoftShadows() {
    return TheValues().softShadows;
}

void RenderSettings::SetSoftShadows(bool enabled) {
    TheValues().softShadows = enabled;
}

int RenderSettings::ShadowResolution() {
    return TheValues().shadowResolution;
}

void RenderSettings::SetShadowResolution(int texels) {
    // Clamped but not rounded: 1000 stays 1000, 100 becomes 256 and 8192 becomes 4096.
    TheValues().shadowResolution = std::clamp(texels, 256, 4096);
}

float RenderSettings::ShadowDistance() {
    return TheValues().shadowDistance;
}

void RenderSettings::SetShadowDistance(float distance) {
    // Zero or less becomes 1, so a distance cannot switch shadows off; SetShadows does that.
    TheValues().shadowDistance = std::max(1.0f, distance);
}

void RenderSettings::Reset() {
    TheValues() = Values{};
}

}  // namespace engine
