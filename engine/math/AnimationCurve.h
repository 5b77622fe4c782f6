#pragma once

#include <vector>

namespace engine {

// One point of a curve. Tangents are slopes (value per unit of time) on either side of the
// key; an infinite tangent makes the segment a step.
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

// A piecewise cubic Hermite curve over keys kept sorted by time. Outside the keys it holds the
// first or last value.
class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys may come in any order; keys with equal times keep their given order.
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // Straight line through (t0, v0) and (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    static AnimationCurve Constant(float t0, float t1, float value);
    // S-shaped move from v0 to v1 with flat ends.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

    // 0 for an empty curve. Between two keys the Hermite cubic defined by their values and by
    // the first key's out-tangent and the second key's in-tangent, unless either of those is
    // infinite, in which case the first key's value holds until the second key.
    float Evaluate(float time) const;

    // Inserts the key in time order and returns its index; a key already at exactly that time
    // wins and -1 is returned.
    int AddKey(const Keyframe& key);
    const std::vector<Keyframe>& Keys() const { return keys_; }
    // Number of keys.
    int Length() const { return static_cast<int>(keys_.size()); }

private:
    std::vector<Keyframe> keys_;
};

}  // namespace engine
