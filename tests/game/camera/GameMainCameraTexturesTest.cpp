#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/GpuResource.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "game/camera/GameMainCamera.h"
#include "tests/game/camera/CameraFixture.h"

namespace game {
namespace {

// Draws nothing; writes down when the GPU side of a texture is made and when it goes.
class TextureLogBackend final : public engine::RenderBackend {
public:
    explicit TextureLogBackend(std::vector<std::string>& log) : log_(log) {}

    bool DrawsNothing() const override { return false; }
    std::string Description() const override { return "texture log"; }
    void BeginFrame(int, int) override {}
    void EndFrame() override {}
    void PrepareTexture(const engine::RenderTexture& texture) override {
        if (texture.GpuData() == nullptr) {
            const std::string size =
                std::to_string(texture.Width()) + "x" + std::to_string(texture.Height());
            log_.push_back("make " + size);
            texture.SetGpuData(std::make_unique<Resource>(log_, "free " + size));
        }
    }
    void BindTarget(const engine::RenderTexture* target) override {
        if (target != nullptr) {
            PrepareTexture(*target);
        }
    }
    void SetViewport(int, int, int, int) override {}
    void Clear(bool, const engine::Color&, bool) override {}
    void BeginShadowMap(int) override {}
    void DrawShadowCasters(const engine::Mesh&, std::span<const engine::Matrix4x4>,
                           const engine::Matrix4x4&) override {}
    void EndShadowMap() override {}
    void DrawMeshes(const engine::Mesh&, const engine::Material&,
                    std::span<const engine::Matrix4x4>, std::span<const engine::InstanceColour>,
                    bool, const engine::SceneLighting&) override {}
    void Blit(const engine::RenderTexture&, const engine::Rect&) override {}
    engine::PixelBuffer ReadPixels(const engine::RenderTexture*) override { return {}; }

private:
    class Resource final : public engine::GpuResource {
    public:
        Resource(std::vector<std::string>& log, std::string line)
            : log_(log), line_(std::move(line)) {}
        ~Resource() override { log_.push_back(line_); }

    private:
        std::vector<std::string>& log_;
        std::string line_;
    };

    std::vector<std::string>& log_;
};

class GameMainCameraTexturesTest : public testing::CameraFixture {
protected:
    void SetUp() override {
        CameraFixture::SetUp();
        renderer_ = std::make_unique<engine::Renderer>(std::make_unique<TextureLogBackend>(log_));
    }
    void TearDown() override {
        CameraFixture::TearDown();
        renderer_.reset();
    }

    std::vector<std::string> log_;
    std::unique_ptr<engine::Renderer> renderer_;
};

TEST_F(GameMainCameraTexturesTest, ANewSizeFreesTheOldTextureBeforeMakingTheNewOne) {
    MakeUICamera();
    GameMainCamera* main = MakeMainCamera();
    main->ApplyRenderSize({720, 1280});
    renderer_->Render();
    main->ApplyRenderSize({480, 853});
    renderer_->Render();
    main->ApplyRenderSize({1080, 1920});
    renderer_->Render();

    EXPECT_EQ(log_, (std::vector<std::string>{"make 720x1280", "free 720x1280", "make 480x853",
                                              "free 480x853"}));
}

}  // namespace
}  // namespace game
