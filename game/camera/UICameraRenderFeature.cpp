/*
 * Adds a named pass to a camera that copies the main camera's off-screen texture into it. Install
 * and Uninstall are linked only by the pass name.
 */
#include "game/camera/UICameraRenderFeature.h"

#include "engine/render/Camera.h"
#include "engine/render/RenderPass.h"
#include "engine/render/Renderer.h"
#include "game/camera/GameMainCamera.h"

namespace game {

bool UICameraRenderFeature::CustomRenderPass::Execute(engine::RenderPassContext& context) {
    const GameMainCamera* main = GameMainCamera::Current();
    if (main == nullptr || main->TargetRenderTexture() == nullptr) {
        return false;
    }
    context.Blit(*main->TargetRenderTexture());
    return true;
}

void UICameraRenderFeature::Install(engine::Camera& camera) {
    // The lambda captures nothing: the main camera is looked up on each execution, so a change of
    // main camera needs no new install.
    camera.AddRenderPass(
        CustomRenderPass::PassName, engine::RenderPassEvent::BeforeOpaque,
        [](engine::RenderPassContext& context) { CustomRenderPass::Execute(context); });
}

bool UICameraRenderFeature::Uninstall(engine::Camera& camera) {
    return camera.RemoveRenderPass(CustomRenderPass::PassName);
}

}  // namespace game
