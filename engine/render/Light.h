#pragma once

#include <vector>

#include "engine/math/Color.h"
#include "engine/math/MathTypes.h"
#include "engine/scene/Behaviour.h"

namespace engine {

// The directional light (the sun). It shines along its transform's +Z; only the first
// enabled light lights the scene, since the forward pass has a single light slot.
class Light : public Behaviour {
public:
    // The light that lights the scene: the first enabled one, or nullptr.
    static Light* Sun();

    const engine::Color& Color() const { return color_; }
    void SetColor(const engine::Color& color) { color_ = color; }
    float Intensity() const { return intensity_; }
    void SetIntensity(float intensity) { intensity_ = intensity; }
    // Whether this light casts shadows (RenderSettings::Shadows switches all of them off).
    bool Shadows() const { return shadows_; }
    void SetShadows(bool shadows) { shadows_ = shadows; }
    // How dark a shadow is: 0 invisible, 1 only ambient light left. Clamped to [0, 1].
    float ShadowStrength() const { return shadowStrength_; }
    void SetShadowStrength(float strength);
    // How far (world units, along the light) a surface must lie behind the nearest caster to
    // count as shadowed; keeps lit faces free of self-shadowing speckles.
    float ShadowBias() const { return shadowBias_; }
    void SetShadowBias(float bias) { shadowBias_ = bias; }

    // The direction the light travels in world space.
    Vector3 Direction() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static std::vector<Light*>& Enabled();

    engine::Color color_ = engine::Color(1.0f, 0.96f, 0.88f, 1.0f);
    float intensity_ = 1.0f;
    bool shadows_ = true;
    float shadowStrength_ = 0.8f;
    float shadowBias_ = 0.05f;
};

}  // namespace engine
