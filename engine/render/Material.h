#pragma once

#include <string>

#include "engine/math/Color.h"

namespace engine {

// How a surface looks: a base colour, an emission added on top, lit by the sun and the
// ambient light or not, opaque or blended by the base colour's alpha. Renderers point at
// materials without owning them; objects that share one material (and mesh) are drawn
// together in one instanced call.
class Material {
public:
    Material() = default;
    explicit Material(std::string name, const engine::Color& color = engine::Color::White())
        : name_(std::move(name)), color_(color) {}

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    const engine::Color& Color() const { return color_; }
    void SetColor(const engine::Color& color) { color_ = color; }
    const engine::Color& EmissionColor() const { return emissionColor_; }
    void SetEmissionColor(const engine::Color& color) { emissionColor_ = color; }
    // Unlit surfaces show base colour plus emission, untouched by light and shadow (fog
    // still applies).
    bool Lit() const { return lit_; }
    void SetLit(bool lit) { lit_ = lit; }
    // Transparent surfaces are drawn after every opaque one, farthest first, without writing
    // depth, and cast no shadow.
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool transparent) { transparent_ = transparent; }
    // Fog is for the world; markers that must stay readable at any distance opt out.
    bool Fog() const { return fog_; }
    void SetFog(bool fog) { fog_ = fog; }

private:
    std::string name_;
    engine::Color color_ = engine::Color::White();
    engine::Color emissionColor_ = engine::Color::Black();
    bool lit_ = true;
    bool transparent_ = false;
    bool fog_ = true;
};

}  // namespace engine
