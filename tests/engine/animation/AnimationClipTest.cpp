/*
 * Checks that the names of the animatable transform properties and the parser that reads them back
 * agree.
 */
#include "engine/animation/AnimationClip.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(AnimationClipTest, PropertyNamesRoundTrip) {
    const TransformProperty all[] = {
        TransformProperty::LocalPositionX,    TransformProperty::LocalPositionY,
        TransformProperty::LocalPositionZ,    TransformProperty::LocalEulerAnglesX,
        TransformProperty::LocalEulerAnglesY, TransformProperty::LocalEulerAnglesZ,
        TransformProperty::LocalScaleX,       TransformProperty::LocalScaleY,
        TransformProperty::LocalScaleZ};
    for (TransformProperty p : all) {
        EXPECT_EQ(ParseTransformProperty(TransformPropertyName(p)), p) << TransformPropertyName(p);
    }
    // The round trip would also pass if both sides shared a misspelling, so one name is spelled
    // out.
    EXPECT_EQ(ParseTransformProperty("localEulerAngles.y"), TransformProperty::LocalEulerAnglesY);
    // Near misses are refused: a missing axis, a wrong capital, an axis that positions lack.
    for (const char* bad : {"", "localPosition", "LocalPosition.x", "localPosition.w"}) {
        EXPECT_FALSE(ParseTransformProperty(bad).has_value()) << bad;
    }
}

}  // namespace
}  // namespace engine
