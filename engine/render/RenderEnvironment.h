#pragma once

#include "engine/math/Color.h"
#include "engine/scene/Behaviour.h"

namespace engine {

// The look of a scene: ambient light, distance fog and the sky colour that cameras clearing
// with CameraClearFlags::Sky show. Whenever it becomes enabled on an active object it writes
// them into RenderSettings, and while it stays so, changing a value writes it at once. The
// settings stay when it is disabled, until another environment (or RenderSettings::Reset)
// replaces them, so unloading a level never flashes the default look. The defaults are
// RenderSettings' own.
class RenderEnvironment : public Behaviour {
public:
    const Color& AmbientLight() const { return ambientLight_; }
    void SetAmbientLight(const Color& color);
    bool Fog() const { return fog_; }
    void SetFog(bool enabled);
    const Color& FogColor() const { return fogColor_; }
    void SetFogColor(const Color& color);
    float FogStartDistance() const { return fogStartDistance_; }
    void SetFogStartDistance(float distance);
    float FogEndDistance() const { return fogEndDistance_; }
    void SetFogEndDistance(float distance);
    const Color& SkyColor() const { return skyColor_; }
    void SetSkyColor(const Color& color);

    // Writes every value into RenderSettings now, enabled or not.
    void Apply() const;

protected:
    void OnEnable() override;

private:
    void ApplyIfLive() const;

    Color ambientLight_{0.35f, 0.37f, 0.42f, 1.0f};
    bool fog_ = false;
    Color fogColor_{0.6f, 0.7f, 0.8f, 1.0f};
    float fogStartDistance_ = 0.0f;
    float fogEndDistance_ = 300.0f;
    Color skyColor_{0.19f, 0.30f, 0.47f, 1.0f};
};

}  // namespace engine
