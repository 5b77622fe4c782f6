#include "engine/particles/Gradient.h"

#include "engine/math/Mathf.h"

namespace engine {
namespace {

// Finds the keys on either side of t by scanning, so unsorted content still evaluates the
// same as sorted content; gradients hold a handful of keys. Of keys sharing a time, the last
// one counts from that time on, which makes a hard edge. Leaves out alone when there are no keys.
template <typename Key, typename Value, typename Get, typename Lerp>
void EvaluateKeys(const std::vector<Key>& keys, float t, GradientMode mode, Get get, Lerp lerp,
                  Value& out) {
    if (keys.empty()) {
        return;
    }
    const Key* before = nullptr;
    const Key* after = nullptr;
    for (const Key& key : keys) {
        if (key.time <= t && (before == nullptr || key.time >= before->time)) {
            before = &key;
        }
        if (key.time > t && (after == nullptr || key.time < after->time)) {
            after = &key;
        }
    }
    if (before == nullptr) {
        out = get(*after);
    } else if (after == nullptr || mode == GradientMode::Fixed) {
        out = get(*before);
    } else {
        const float f = (t - before->time) / (after->time - before->time);
        out = lerp(get(*before), get(*after), f);
    }
}

}  // namespace

Gradient Gradient::TwoColors(const Color& from, const Color& to) {
    Gradient g;
    g.colorKeys = {{from, 0.0f}, {to, 1.0f}};
    g.alphaKeys = {{from.a, 0.0f}, {to.a, 1.0f}};
    return g;
}

Color Gradient::Evaluate(float t) const {
    t = Mathf::Clamp01(t);
    Color rgb = Color::White();
    EvaluateKeys(
        colorKeys, t, mode, [](const GradientColorKey& k) { return k.color; },
        [](const Color& a, const Color& b, float f) { return Color::LerpUnclamped(a, b, f); }, rgb);
    float alpha = 1.0f;
    EvaluateKeys(
        alphaKeys, t, mode, [](const GradientAlphaKey& k) { return k.alpha; },
        [](float a, float b, float f) { return Mathf::LerpUnclamped(a, b, f); }, alpha);
    return Color(rgb.r, rgb.g, rgb.b, alpha);
}

}  // namespace engine
