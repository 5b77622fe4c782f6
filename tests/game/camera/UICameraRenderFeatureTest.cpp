/*
 * Checks that the UI camera copies the main camera's off-screen texture to the screen, and only
 * when there is such a texture from an enabled main camera. A real Renderer runs over a recording
 * backend, which notes the source and the bound target of each blit in a vector owned by the
 * fixture. The tests set up cameras, render, and read that vector. The last test leaves the
 * renderer out and looks at installing and removing the pass directly.
 */
#include "game/camera/UICameraRenderFeature.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "tests/game/camera/CameraFixture.h"

namespace game {
namespace {

// Draws nothing but remembers every blit: which texture, into which target.
class RecordingBackend final : public engine::RenderBackend {
public:
    struct BlitRecord {
        const engine::RenderTexture* source;
        const engine::RenderTexture* target;
    };

    // Keeps a reference, not a copy, so the vector must outlive the backend.
    explicit RecordingBackend(std::vector<BlitRecord>& blits) : blits_(blits) {}

    bool DrawsNothing() const override { return false; }
    std::string Description() const override { return "recording"; }
    void BeginFrame(int, int) override {}
    void EndFrame() override {}
    void PrepareTexture(const engine::RenderTexture&) override {}
    void BindTarget(const engine::RenderTexture* target) override { bound_ = target; }
    void SetViewport(int, int, int, int) override {}
    void Clear(bool, const engine::Color&, bool) override {}
    void BeginShadowMap(int) override {}
    void DrawShadowCasters(const engine::Mesh&, std::span<const engine::Matrix4x4>,
                           const engine::Matrix4x4&) override {}
    void EndShadowMap() override {}
    void DrawMeshes(const engine::Mesh&, const engine::Material&,
                    std::span<const engine::Matrix4x4>, std::span<const engine::InstanceColour>,
                    bool, const engine::SceneLighting&) override {}
    void Blit(const engine::RenderTexture& source, const engine::Rect&) override {
        // A blit carries no target of its own, so it is paired with the one bound last. Null
        // stands for the screen, and is also what a blit before the first BindTarget would record.
        blits_.push_back({&source, bound_});
    }
    engine::PixelBuffer ReadPixels(const engine::RenderTexture*) override { return {}; }

private:
    std::vector<BlitRecord>& blits_;
    const engine::RenderTexture* bound_ = nullptr;
};

class UICameraRenderFeatureTest : public testing::CameraFixture {
protected:
    void SetUp() override {
        CameraFixture::SetUp();
        // The renderer takes ownership of the backend, so the fixture reads the results through
        // blits_ instead of through the backend.
        renderer_ = std::make_unique<engine::Renderer>(std::make_unique<RecordingBackend>(blits_));
    }
    void TearDown() override {
        CameraFixture::TearDown();
        renderer_.reset();
    }

    std::vector<RecordingBackend::BlitRecord> blits_;
    std::unique_ptr<engine::Renderer> renderer_;
};

TEST_F(UICameraRenderFeatureTest, BlitsTheMainCamerasTextureOntoTheScreen) {
    MakeUICamera();
    GameMainCamera* main = MakeMainCamera();
    // Gives the main camera its off-screen texture; without this call there is nothing to blit, as
    // the next test shows.
    main->ApplyRenderSize({720, 1280});
    renderer_->Render();
    ASSERT_EQ(blits_.size(), 1u);
    EXPECT_EQ(blits_[0].source, main->TargetRenderTexture());
    EXPECT_EQ(blits_[0].target, nullptr);
}

// Goes through three states in turn: no main camera, a main camera without a texture, and a
// disabled one that has a texture. The record is not cleared between renders, so a blit from an
// earlier state would also fail the later checks.
TEST_F(UICameraRenderFeatureTest, DoesNothingWithoutAnOffScreenMainCamera) {
    MakeUICamera();
    renderer_->Render();
    EXPECT_TRUE(blits_.empty());

    GameMainCamera* main = MakeMainCamera();
    renderer_->Render();
    EXPECT_TRUE(blits_.empty());

    main->ApplyRenderSize({720, 1280});
    main->SetEnabled(false);
    renderer_->Render();
    EXPECT_TRUE(blits_.empty());
}

TEST_F(UICameraRenderFeatureTest, InstallReplacesAndUninstallRemoves) {
    engine::GameObject* object = engine::GameObject::Create("Plain");
    auto* camera = object->AddComponent<engine::Camera>();
    UICameraRenderFeature::Install(*camera);
    // A second install must replace the first pass; two passes would blit twice per frame.
    UICameraRenderFeature::Install(*camera);
    EXPECT_EQ(camera->RenderPasses().size(), 1u);
    EXPECT_TRUE(UICameraRenderFeature::Uninstall(*camera));
    // The return value tells whether a pass was removed, so a repeated call is harmless and
    // answers false.
    EXPECT_FALSE(UICameraRenderFeature::Uninstall(*camera));
    EXPECT_TRUE(camera->RenderPasses().empty());
}

}  // namespace
}  // namespace game
