/*
 * Pins down what the renderer without a GPU does: it accepts cameras, objects and passes, but
 * draws nothing, calls no callbacks and has no pixels to give. The tests also cover
 * Renderer::Current, which follows the creation and destruction of renderers. World and Screen are
 * global, so the fixture resets them after each test.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

class NullRendererTest : public ::testing::Test {
protected:
    void TearDown() override {
        World::Instance().Reset();
        Screen::Reset();
    }
};

TEST_F(NullRendererTest, DrawsNothingCountsNothingAndRunsNoPasses) {
    auto renderer = Renderer::CreateNull();
    auto box = Primitives::Box();
    Material material;
    Camera* camera = GameObject::Create("Camera")->AddComponent<Camera>();
    GameObject* object = GameObject::Create("Box");
    // The box stands 5 units in front of the camera, so the zeros below come from the null
    // renderer and not from an empty view.
    object->GetTransform().SetPosition(Vector3(0.0f, 0.0f, 5.0f));
    object->AddComponent<MeshRenderer>(box.get(), &material);
    int passes = 0;
    camera->AddRenderPass("count", RenderPassEvent::BeforeOpaque,
                          [&passes](RenderPassContext&) { ++passes; });
    // The camera pass and the overlay share one counter, so a single zero shows that neither ran.
    renderer->AddOverlayDraw("count", [&passes](RenderPassContext&) { ++passes; });

    renderer->Render();

    EXPECT_TRUE(renderer->IsNull());
    EXPECT_EQ(Renderer::Current(), renderer.get());
    EXPECT_EQ(renderer->Stats().drawCalls, 0);
    EXPECT_EQ(renderer->Stats().triangles, 0);
    EXPECT_EQ(renderer->Stats().camerasRendered, 0);
    EXPECT_EQ(passes, 0);
    EXPECT_TRUE(renderer->ReadPixels().Empty());
    EXPECT_FALSE(renderer->SupportsComputeShaders());
}

TEST_F(NullRendererTest, ScreenshotFailsNamingThePath) {
    auto renderer = Renderer::CreateNull();
    // A frame is rendered first, so the failure can't be put down to saving before Render.
    renderer->Render();
    try {
        renderer->SaveScreenshot("out/frame.png");
        FAIL() << "expected an error";
    } catch (const std::runtime_error& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("'out/frame.png'"), std::string::npos) << message;
        EXPECT_NE(message.find("null"), std::string::npos) << message;
    }
}

TEST_F(NullRendererTest, CurrentIsTheNewestLivingRenderer) {
    EXPECT_EQ(Renderer::Current(), nullptr);
    auto first = Renderer::CreateNull();
    {
        // The inner block ends this renderer's life while first still exists, and Current must
        // then fall back to first instead of null.
        auto second = Renderer::CreateNull();
        EXPECT_EQ(Renderer::Current(), second.get());
    }
    EXPECT_EQ(Renderer::Current(), first.get());
    first.reset();
    EXPECT_EQ(Renderer::Current(), nullptr);
}

}  // namespace
}  // namespace engine
