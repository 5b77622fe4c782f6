/*
 * Sets sky and fog through the RenderEnvironment component and checks that a rendered frame picks
 * them up. The camera's own background is black, so a green corner can only come from the sky
 * colour.
 */
#include "engine/render/RenderEnvironment.h"

#include <gtest/gtest.h>

#include "tests/engine/render/RenderTestSupport.h"

namespace engine::testing {
namespace {

using RenderEnvironmentTest = RenderTest;

TEST_F(RenderEnvironmentTest, SkyCamerasClearWithTheSkyColourAndFogTintsFarObjects) {
    auto* environment = GameObject::Create("Environment")->AddComponent<RenderEnvironment>();
    environment->SetSkyColor(Color::Green());
    environment->SetFog(true);
    environment->SetFogColor(Color::Blue());
    environment->SetFogStartDistance(10.0f);
    environment->SetFogEndDistance(60.0f);
    Material red = Unlit(Color::Red());
    Camera* camera = AddCamera(Vector3(0.0f), Vector3(0.0f, 0.0f, 1.0f), Color::Black());
    camera->SetClearFlags(CameraClearFlags::Sky);
    AddRenderer(*box_, red, Vector3(0.0f, 0.0f, 40.0f), Vector3(6.0f));

    PixelBuffer frame = Frame();

    // This corner lies outside the box, so it shows the clear colour without any fog mixed in.
    EXPECT_TRUE(ColourNear(frame.At(2, 2), Rgba8{0, 255, 0, 255}));
    // The near face is 37 units away: (60 - 37) / (60 - 10) of its own colour is left.
    const float kept = (60.0f - 37.0f) / 50.0f;
    // Rounds to the nearest byte: the 0.46 of red that is kept becomes 117, and the 0.54 of blue
    // becomes 138.
    const auto channel = [](float v) { return static_cast<std::uint8_t>(v * 255.0f + 0.5f); };
    EXPECT_TRUE(ColourNear(PixelAt(frame, *camera, Vector3(0.0f, 0.0f, 37.0f)),
                           Rgba8{channel(kept), 0, channel(1.0f - kept), 255}, 4));

    // A camera with a solid colour keeps its own.
    camera->SetClearFlags(CameraClearFlags::SolidColor);
    frame = Frame();
    EXPECT_TRUE(ColourNear(frame.At(2, 2), Rgba8{0, 0, 0, 255}));
}

}  // namespace
}  // namespace engine::testing
