/*
 * Translates between transform channels and the text content uses for them, through one table that
 * is scanned in both directions. Validate puts a clip's bindings through the same parse, so a
 * property name passes there exactly when the table lists it.
 */
#include "engine/animation/AnimationClip.h"

#include <array>
#include <stdexcept>
#include <utility>

namespace engine {
namespace {

constexpr std::array<std::pair<TransformProperty, const char*>, 9> kNames = {{
    {TransformProperty::LocalPositionX, "localPosition.x"},
    {TransformProperty::LocalPositionY, "localPosition.y"},
    {TransformProperty::LocalPositionZ, "localPosition.z"},
    {TransformProperty::LocalEulerAnglesX, "localEulerAngles.x"},
    {TransformProperty::LocalEulerAnglesY, "localEulerAngles.y"},
    {TransformProperty::LocalEulerAnglesZ, "localEulerAngles.z"},
    {TransformProperty::LocalScaleX, "localScale.x"},
    {TransformProperty::LocalScaleY, "localScale.y"},
    {TransformProperty::LocalScaleZ, "localScale.z"},
}};

}  // namespace

// Matching is exact and case sensitive, so "localposition.x" or a bare "localPosition" gives
// nullopt.
std::optional<TransformProperty> ParseTransformProperty(std::string_view name) {
    for (const auto& [property, text] : kNames) {
        if (name == text) {
            return property;
        }
    }
    return std::nullopt;
}

const char* TransformPropertyName(TransformProperty property) {
    for (const auto& [p, text] : kNames) {
        if (p == property) {
            return text;
        }
    }
    return "?";
}

void AnimationClip::Validate() const {
    for (const AnimationCurveBinding& binding : curves) {
        // Stops at the first unknown name, so later bad bindings stay unreported until that one is
        // corrected.
        if (!ParseTransformProperty(binding.property)) {
            throw std::invalid_argument("Animation clip '" + name +
                                        "' animates unknown property '" + binding.property +
                                        "' of '" + binding.path + "'");
        }
    }
}

}  // namespace engine
