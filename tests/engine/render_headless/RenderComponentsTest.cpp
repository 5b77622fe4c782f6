/*
 * Checks the shared state that drawing depends on: the list of enabled mesh renderers, the light
 * chosen as the sun, and the quality settings with their limits. Components enter and leave these
 * lists as they or their objects are switched on, switched off or destroyed. A last test covers
 * reading and saving a plain pixel buffer, which needs no fixture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/math/Quat.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PixelBuffer.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

class RenderComponentsTest : public ::testing::Test {
protected:
    void TearDown() override {
        World::Instance().Reset();
        // The settings are static, so a changed value would carry over into the next test.
        RenderSettings::Reset();
    }
};

// Searches by pointer, so the checks don't depend on where a renderer stands in the list after
// being removed and added again.
bool Listed(const MeshRenderer* renderer) {
    const auto& all = MeshRenderer::AllEnabled();
    return std::find(all.begin(), all.end(), renderer) != all.end();
}

TEST_F(RenderComponentsTest, EnabledRenderersAreListedUntilDisabledDeactivatedOrDestroyed) {
    std::vector<MeshRenderer*> renderers;
    for (int i = 0; i < 4; ++i) {
        renderers.push_back(GameObject::Create("R")->AddComponent<MeshRenderer>());
    }
    renderers[1]->SetEnabled(false);
    renderers[2]->GetGameObject().SetActive(false);
    GameObject::Destroy(&renderers[3]->GetGameObject());
    World::Instance().FlushDestroyed();

    EXPECT_EQ(MeshRenderer::AllEnabled(), (std::vector<MeshRenderer*>{renderers[0]}));
    renderers[2]->GetGameObject().SetActive(true);
    renderers[1]->SetEnabled(true);
    // Renderers 0, 1 and 2 are back; number 3 was destroyed, so its pointer must not be used from
    // here on.
    EXPECT_EQ(MeshRenderer::AllEnabled().size(), 3u);
    EXPECT_TRUE(Listed(renderers[1]));
    EXPECT_TRUE(Listed(renderers[2]));
    // Taking one entry out must leave the others listed.
    renderers[0]->SetEnabled(false);
    EXPECT_FALSE(Listed(renderers[0]));
    EXPECT_TRUE(Listed(renderers[1]));
    EXPECT_TRUE(Listed(renderers[2]));
}

TEST_F(RenderComponentsTest, SunIsTheFirstEnabledLight) {
    EXPECT_EQ(Light::Sun(), nullptr);
    Light* first = GameObject::Create("Sun")->AddComponent<Light>();
    Light* second = GameObject::Create("Fill")->AddComponent<Light>();
    EXPECT_EQ(Light::Sun(), first);
    first->SetEnabled(false);
    EXPECT_EQ(Light::Sun(), second);
    first->SetEnabled(true);
    // Enabling again puts first behind second, so the order of enabling counts and not the order
    // of creation.
    EXPECT_EQ(Light::Sun(), second);

    // A pitch of 90 degrees turns the light straight down, hence y = -1.
    second->GetTransform().SetRotation(Quat::Euler(90.0f, 0.0f, 0.0f));
    EXPECT_NEAR(second->Direction().y, -1.0f, 1e-5f);
    second->SetShadowStrength(3.0f);
    EXPECT_EQ(second->ShadowStrength(), 1.0f);
}

TEST_F(RenderComponentsTest, QualitySwitchesAreKeptInRangeAndReset) {
    // The scale is held between 0.1 and 2, and the shadow resolution further down between 256 and
    // 4096.
    RenderSettings::SetRenderScale(0.0f);
    EXPECT_FLOAT_EQ(RenderSettings::RenderScale(), 0.1f);
    RenderSettings::SetRenderScale(5.0f);
    EXPECT_FLOAT_EQ(RenderSettings::RenderScale(), 2.0f);
    RenderSettings::SetShadowResolution(10);
    EXPECT_EQ(RenderSettings::ShadowResolution(), 256);
    RenderSettings::SetShadowResolution(100000);
    EXPECT_EQ(RenderSettings::ShadowResolution(), 4096);
    // These three are set to the opposite of their defaults, so that Reset has something to undo.
    RenderSettings::SetHdr(true);
    RenderSettings::SetShadows(false);
    RenderSettings::SetSoftShadows(false);

    RenderSettings::Reset();
    EXPECT_FLOAT_EQ(RenderSettings::RenderScale(), 1.0f);
    EXPECT_FALSE(RenderSettings::Hdr());
    EXPECT_TRUE(RenderSettings::SoftShadows());
    EXPECT_TRUE(RenderSettings::Shadows());
    EXPECT_FALSE(RenderSettings::Fog());
}

TEST(PixelBufferTest, ReadsClampToTheEdgesAndEmptyBuffersRefuseToSave) {
    PixelBuffer pixels;
    pixels.width = 2;
    pixels.height = 1;
    pixels.rgba = {10, 20, 30, 255, 40, 50, 60, 255};
    EXPECT_EQ(pixels.At(1, 0), (Rgba8{40, 50, 60, 255}));
    // Each coordinate is clamped by itself: x 9 becomes 1 and y -3 becomes 0, the second pixel.
    // Below, x -1 becomes 0 and y 5 becomes 0, the first.
    EXPECT_EQ(pixels.At(9, -3), (Rgba8{40, 50, 60, 255}));
    EXPECT_EQ(pixels.At(-1, 5), (Rgba8{10, 20, 30, 255}));

    EXPECT_THROW(PixelBuffer{}.SavePng("empty.png"), std::runtime_error);
}

}  // namespace
}  // namespace engine
