/*
 * Checks the life of the single UI camera: enabling it registers it as current, narrows its
 * viewport and installs the blit pass, and disabling it undoes these steps. Two further tests
 * cover the refusals, which reach the caller as a GameLogicException out of AddComponent: a second
 * UI camera, and an object that has no camera.
 */
#include "game/camera/UICamera.h"

#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "game/camera/UICameraRenderFeature.h"
#include "game/kernel/GameLogicException.h"
#include "tests/game/camera/CameraFixture.h"

namespace game {
namespace {

using engine::Rect;

class UICameraTest : public testing::CameraFixture {};

TEST_F(UICameraTest, EnablingRegistersPillarBoxesAndInstallsTheBlit) {
    engine::Screen::SetSize(1200, 1920);
    UICamera* ui = MakeUICamera();
    EXPECT_EQ(UICamera::Current(), ui);
    ASSERT_NE(ui->Camera(), nullptr);
    // On a screen 1200 wide and 1920 high the view keeps 0.9 * 1200 = 1080 pixels, a 9:16 picture,
    // and leaves a bar of 60 pixels, or 0.05 of the width, on either side.
    EXPECT_NEAR(ui->Camera()->Rect().x, 0.05f, 1e-6f);
    EXPECT_NEAR(ui->Camera()->Rect().width, 0.9f, 1e-6f);
    ASSERT_EQ(ui->Camera()->RenderPasses().size(), 1u);
    EXPECT_EQ(ui->Camera()->RenderPasses()[0].name, "MainGameCameraBlit");
    EXPECT_EQ(ui->Camera()->RenderPasses()[0].event, engine::RenderPassEvent::BeforeOpaque);
}

TEST_F(UICameraTest, DisablingUnregistersAndGivesTheFullViewportBack) {
    engine::Screen::SetSize(1200, 1920);
    UICamera* ui = MakeUICamera();
    ui->SetEnabled(false);
    EXPECT_EQ(UICamera::Current(), nullptr);
    EXPECT_EQ(ui->Camera()->Rect(), Rect(0.0f, 0.0f, 1.0f, 1.0f));
    EXPECT_FALSE(ui->Camera()->HasRenderPass(UICameraRenderFeature::CustomRenderPass::PassName));
}

TEST_F(UICameraTest, ASecondUICameraIsRefusedAndTheFirstStays) {
    UICamera* first = MakeUICamera("First");
    engine::GameObject* second = engine::GameObject::Create("Second");
    second->AddComponent<engine::Camera>();
    try {
        second->AddComponent<UICamera>();
        FAIL() << "no exception";
    } catch (const GameLogicException& e) {
        EXPECT_STREQ(e.what(), "只允许存在一个UICamera");
    }
    engine::GameObject::Destroy(second);
    // Destroy is deferred, so the flush makes the teardown happen before the checks. Taking down
    // the refused object must not clear the first camera's registration or its pass.
    engine::World::Instance().FlushDestroyed();
    EXPECT_EQ(UICamera::Current(), first);
    EXPECT_TRUE(first->Camera()->HasRenderPass(UICameraRenderFeature::CustomRenderPass::PassName));
}

TEST_F(UICameraTest, AnObjectWithoutACameraIsRefusedByName) {
    engine::GameObject* object = engine::GameObject::Create("Canvas");
    try {
        object->AddComponent<UICamera>();
        FAIL() << "no exception";
    } catch (const GameLogicException& e) {
        // The text ends with the name of the object, which is how the faulty one is found.
        EXPECT_STREQ(e.what(), "UICamera无法找到相机Canvas");
    }
}

}  // namespace
}  // namespace game
