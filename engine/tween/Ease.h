#pragma once

#include <functional>

namespace engine {

// Shapes of a tween's progress over its duration. Tweens use OutQuad unless told otherwise: it
// settles gently, which suits most UI and camera moves.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InBack,
    OutBack,
    InOutBack,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

constexpr Ease kDefaultEase = Ease::OutQuad;

// A custom shape: maps progress in [0, 1] to eased progress (curve-driven eases use this).
using EaseFunction = std::function<float(float)>;

// Eased progress for t in [0, 1]; t is clamped, and the result is exactly 0 at t = 0 and
// exactly 1 at t = 1 for every ease, so tweens land on their end values.
float EvaluateEase(Ease ease, float t);

}  // namespace engine
