#pragma once

#include <vector>

#include "engine/math/Color.h"

namespace engine {

// A colour stop; only r, g and b of the colour are used, alpha has its own keys.
struct GradientColorKey {
    Color color = Color::White();
    float time = 0.0f;
};

struct GradientAlphaKey {
    float alpha = 1.0f;
    float time = 0.0f;
};

enum class GradientMode {
    Blend,  // linear between neighbouring keys
    Fixed,  // each key's value holds until the next key
};

// Colour over a 0..1 span, with colour and alpha keyed separately as artists author them.
// Keys may come in any order. Without colour keys the colour is white; without alpha keys the
// alpha is 1.
struct Gradient {
    std::vector<GradientColorKey> colorKeys;
    std::vector<GradientAlphaKey> alphaKeys;
    GradientMode mode = GradientMode::Blend;

    // A straight blend from one colour (alpha included) at 0 to the other at 1.
    static Gradient TwoColors(const Color& from, const Color& to);

    // t is clamped to [0, 1]; before the first key and after the last the end keys hold.
    Color Evaluate(float t) const;
};

}  // namespace engine
