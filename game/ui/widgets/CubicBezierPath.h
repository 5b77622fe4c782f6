#pragma once

#include <array>

#include "engine/math/MathTypes.h"

namespace game {

// One cubic Bézier segment, start -> control 1 -> control 2 -> end, walked at an even speed:
// Evaluate takes the share of the path's length travelled, not the curve parameter, so a
// flying item does not rush through the flat parts of its curve. The length is measured on
// kSamplesPerSegment chords.
class CubicBezierPath {
public:
    static constexpr int kSamplesPerSegment = 10;

    CubicBezierPath(const engine::Vector3& start, const engine::Vector3& control1,
                    const engine::Vector3& control2, const engine::Vector3& end);

    // The curve at parameter t (clamped to 0..1).
    engine::Vector3 PointAt(float t) const;
    // The point after that share (clamped to 0..1) of the length; exactly the start at 0 and
    // the end at 1.
    engine::Vector3 Evaluate(float lengthShare) const;
    // The measured length.
    float Length() const { return lengths_.back(); }

private:
    engine::Vector3 start_;
    engine::Vector3 control1_;
    engine::Vector3 control2_;
    engine::Vector3 end_;
    // Length from the start to sample i, at parameter i / kSamplesPerSegment.
    std::array<float, kSamplesPerSegment + 1> lengths_{};
};

}  // namespace game
