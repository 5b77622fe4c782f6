/*
 * Measures a cubic curve once, when it is built, and then answers positions by distance travelled.
 * The constructor samples PointAt at even parameters and stores the running chord length in
 * lengths_. Evaluate searches that table, turns the distance back into a parameter and passes it
 * to PointAt, so the result lies on the curve itself.
 */
#include "game/ui/widgets/CubicBezierPath.h"

#include <algorithm>

#include <glm/geometric.hpp>

namespace game {

CubicBezierPath::CubicBezierPath(const engine::Vector3& start, const engine::Vector3& control1,
                                 const engine::Vector3& control2, const engine::Vector3& end)
    : start_(start), control1_(control1), control2_(control2), end_(end) {
    engine::Vector3 previous = start_;
    for (int i = 1; i <= kSamplesPerSegment; ++i) {
        const engine::Vector3 point =
            PointAt(static_cast<float>(i) / static_cast<float>(kSamplesPerSegment));
        // lengths_[0] stays 0 and each entry adds a distance, so the table never decreases, which
        // the binary search in Evaluate relies on.
        lengths_[static_cast<std::size_t>(i)] =
            lengths_[static_cast<std::size_t>(i - 1)] + glm::distance(previous, point);
        previous = point;
    }
}

engine::Vector3 CubicBezierPath::PointAt(float t) const {
    t = std::clamp(t, 0.0f, 1.0f);
    const float u = 1.0f - t;
    return u * u * u * start_ + 3.0f * u * u * t * control1_ + 3.0f * u * t * t * control2_ +
           t * t * t * end_;
}

engine::Vector3 CubicBezierPath::Evaluate(float lengthShare) const {
    if (lengthShare <= 0.0f) {
        return start_;
    }
    if (lengthShare >= 1.0f || Length() <= 0.0f) {
        return end_;
    }
    const float distance = lengthShare * Length();
    // The first sample at or past the distance; the point lies on the chord before it.
    const auto it = std::lower_bound(lengths_.begin() + 1, lengths_.end(), distance);
    const auto index = static_cast<int>(it - lengths_.begin());
    const float from = lengths_[static_cast<std::size_t>(index - 1)];
    const float chord = *it - from;
    const float within = chord > 0.0f ? (distance - from) / chord : 0.0f;
    // For example, a distance halfway between lengths_[3] and lengths_[4] gives index 4 and within
    // 0.5, so t = (3 + 0.5) / 10 = 0.35.
    const float t =
        (static_cast<float>(index - 1) + within) / static_cast<float>(kSamplesPerSegment);
    return PointAt(t);
}

}  // namespace game
