/*
 * Turns a screen size into pixels per canvas unit. The setters refuse or clamp bad input, so a
 * rejected value leaves the earlier one in place and the reference size stays fit to divide by.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

void CanvasScaler::SetScaleFactor(float scaleFactor) {
    if (scaleFactor > 0.0f) {
        scaleFactor_ = scaleFactor;
    }
}

void CanvasScaler::SetReferenceResolution(const Vector2& resolution) {
    if (resolution.x > 0.0f && resolution.y > 0.0f) {
        referenceResolution_ = resolution;
    }
}

void CanvasScaler::SetMatchWidthOrHeight(float match) {
    matchWidthOrHeight_ = Mathf::Clamp01(match);
}

float CanvasScaler::ScaleFactorFor(const Vector2& screenSize) const {
    // The negated test also catches NaN, which fails every comparison.
    if (!(screenSize.x > 0.0f && screenSize.y > 0.0f)) {
        return 0.0f;
    }
    if (uiScaleMode_ == CanvasScaleMode::ConstantPixelSize) {
        return scaleFactor_;
    }
    const float widthRatio = screenSize.x / referenceResolution_.x;
    const float heightRatio = screenSize.y / referenceResolution_.y;
    switch (screenMatchMode_) {
        case CanvasMatchMode::Expand:
            // With a 1080 x 1920 reference, a 2160 x 1920 screen gives ratios 2 and 1; picking 1
            // leaves a canvas 2160 units wide.
            return std::min(widthRatio, heightRatio);
        case CanvasMatchMode::Shrink:
            return std::max(widthRatio, heightRatio);
        case CanvasMatchMode::MatchWidthOrHeight:
            break;
    }
    // Blending in log space treats doubling and halving alike: halfway between a ratio of 2
    // and 0.5 is 1, not 1.25.
    const float logScale =
        Mathf::LerpUnclamped(std::log2(widthRatio), std::log2(heightRatio), matchWidthOrHeight_);
    // Ratios 2 and 1 at match 0.5 blend to 0.5 in log space, so about 1.41.
    return std::exp2(logScale);
}

}  // namespace engine
