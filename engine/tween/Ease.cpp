/*
 * Turns a tween's progress from 0 to 1 into an eased value. EvaluateEase handles both ends itself
 * and passes the range between them to Evaluate, which picks one formula per curve and works in
 * double; the three bounce curves share OutBounce.
 */
#include "engine/tween/Ease.h"

#include <cmath>

namespace engine {
namespace {

constexpr double kPi = 3.14159265358979323846;
// Classic overshoot constants: about 10% past the target for the Back eases.
constexpr double kBack = 1.70158;
// Each half of the in-out curve has half the height, so a larger factor is needed for the same
// overshoot: about 2.595 alone swings some 20% past, and halved that is 10% again.
constexpr double kBackInOut = kBack * 1.525;
// The sine's argument grows with 10 * t, so one full swing takes 0.3 of the duration.
constexpr double kElastic = 2.0 * kPi / 3.0;
constexpr double kElasticInOut = 2.0 * kPi / 4.5;

// Four parabolas that meet at 1. As 2.75 squared is 7.5625, the first arc reaches 1 at t = 1 /
// 2.75; the second starts there as 0.25 + 0.75 and dips to 0.75 at its middle.
double OutBounce(double t) {
    constexpr double n = 7.5625;
    constexpr double d = 2.75;
    if (t < 1.0 / d) {
        return n * t * t;
    }
    if (t < 2.0 / d) {
        t -= 1.5 / d;
        return n * t * t + 0.75;
    }
    if (t < 2.5 / d) {
        t -= 2.25 / d;
        return n * t * t + 0.9375;
    }
    t -= 2.625 / d;
    return n * t * t + 0.984375;
}

double Evaluate(Ease ease, double t) {
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0 - std::cos(t * kPi / 2.0);
        case Ease::OutSine:
            return std::sin(t * kPi / 2.0);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1.0) / 2.0;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1.0 - (1.0 - t) * (1.0 - t);
        case Ease::InOutQuad:
            // Both halves give 0.5 at t = 0.5, so the curve has no jump; the other in-out curves
            // join the same way.
            return t < 0.5 ? 2.0 * t * t : 1.0 - std::pow(-2.0 * t + 2.0, 2.0) / 2.0;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1.0 - std::pow(1.0 - t, 3.0);
        case Ease::InOutCubic:
            return t < 0.5 ? 4.0 * t * t * t : 1.0 - std::pow(-2.0 * t + 2.0, 3.0) / 2.0;
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart:
            return 1.0 - std::pow(1.0 - t, 4.0);
        case Ease::InOutQuart:
            return t < 0.5 ? 8.0 * t * t * t * t : 1.0 - std::pow(-2.0 * t + 2.0, 4.0) / 2.0;
        case Ease::InBack:
            // Negative early on, about -0.088 at t = 0.5, so callers must accept values outside 0
            // to 1.
            return (kBack + 1.0) * t * t * t - kBack * t * t;
        case Ease::OutBack:
            return 1.0 + (kBack + 1.0) * std::pow(t - 1.0, 3.0) + kBack * std::pow(t - 1.0, 2.0);
        case Ease::InOutBack:
            return t < 0.5
                       ? std::pow(2.0 * t, 2.0) * ((kBackInOut + 1.0) * 2.0 * t - kBackInOut) / 2.0
                       : (std::pow(2.0 * t - 2.0, 2.0) *
                              ((kBackInOut + 1.0) * (t * 2.0 - 2.0) + kBackInOut) +
                          2.0) /
                             2.0;
        case Ease::InExpo:
            return std::pow(2.0, 10.0 * t - 10.0);
        case Ease::OutExpo:
            return 1.0 - std::pow(2.0, -10.0 * t);
        case Ease::InOutExpo:
            return t < 0.5 ? std::pow(2.0, 20.0 * t - 10.0) / 2.0
                           : (2.0 - std::pow(2.0, -20.0 * t + 10.0)) / 2.0;
        case Ease::InCirc:
            return 1.0 - std::sqrt(1.0 - t * t);
        case Ease::OutCirc:
            return std::sqrt(1.0 - (t - 1.0) * (t - 1.0));
        case Ease::InOutCirc:
            return t < 0.5 ? (1.0 - std::sqrt(1.0 - 4.0 * t * t)) / 2.0
                           : (std::sqrt(1.0 - std::pow(-2.0 * t + 2.0, 2.0)) + 1.0) / 2.0;
        case Ease::InElastic:
            // At t = 1 the sine's argument is -0.75 * kElastic, a quarter turn back, so the sine
            // is -1 and the result 1.
            return -std::pow(2.0, 10.0 * t - 10.0) * std::sin((t * 10.0 - 10.75) * kElastic);
        case Ease::OutElastic:
            return std::pow(2.0, -10.0 * t) * std::sin((t * 10.0 - 0.75) * kElastic) + 1.0;
        case Ease::InOutElastic:
            return t < 0.5 ? -(std::pow(2.0, 20.0 * t - 10.0) *
                               std::sin((20.0 * t - 11.125) * kElasticInOut)) /
                                 2.0
                           : (std::pow(2.0, -20.0 * t + 10.0) *
                              std::sin((20.0 * t - 11.125) * kElasticInOut)) /
                                     2.0 +
                                 1.0;
        case Ease::InBounce:
            // Mirrors OutBounce in both time and value.
            return 1.0 - OutBounce(1.0 - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5 ? (1.0 - OutBounce(1.0 - 2.0 * t)) / 2.0
                           : (1.0 + OutBounce(2.0 * t - 1.0)) / 2.0;
    }
    // Reached only by a value that is no listed enumerator; it is treated as linear.
    return t;
}

}  // namespace

float EvaluateEase(Ease ease, float t) {
    // The exponential and trigonometric forms are only approximately 0 and 1 at the ends;
    // pinning the ends keeps every tween's first and last frame exact.
    if (!(t > 0.0f)) {
        // The negated test also catches NaN, for which the comparison is false, so it gives 0 and
        // does not spread.
        return 0.0f;
    }
    if (t >= 1.0f) {
        return 1.0f;
    }
    return static_cast<float>(Evaluate(ease, t));
}

}  // namespace engine
