#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/AnimationCurve.h"

namespace engine {

// The transform channels a clip can animate, one float each.
enum class TransformProperty {
    LocalPositionX,
    LocalPositionY,
    LocalPositionZ,
    LocalEulerAnglesX,
    LocalEulerAnglesY,
    LocalEulerAnglesZ,
    LocalScaleX,
    LocalScaleY,
    LocalScaleZ,
};

// Content names: "localPosition.x", "localEulerAngles.y", "localScale.z" and so on.
std::optional<TransformProperty> ParseTransformProperty(std::string_view name);
const char* TransformPropertyName(TransformProperty property);

// One animated channel: the transform at `path` below the animator's object ("" is the object
// itself, "Body/Wheel" a descendant) and the property its curve drives over clip time.
struct AnimationCurveBinding {
    std::string path;
    std::string property;
    AnimationCurve curve;
};

// Keyframed transform animation, authored as content.
struct AnimationClip {
    std::string name;
    // Seconds; a looping clip wraps at this time, a one-shot clip holds its pose from here.
    float length = 1.0f;
    bool loop = false;
    std::vector<AnimationCurveBinding> curves;

    // Throws std::invalid_argument naming the clip, path and property when a binding names a
    // property that does not exist.
    void Validate() const;
};

}  // namespace engine
