/*
 * Checks the bookkeeping around cameras: the shared list of enabled ones, the stack of cameras
 * layered on a base, the named render passes and the limits on settings. Nothing is rendered, so
 * the tests look only at what the setters keep. Cameras live on game objects in the global World,
 * which is reset after each test.
 */
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

class CameraTest : public ::testing::Test {
protected:
    // AllEnabled is shared by all cameras, so one left over from an earlier test would break the
    // exact list comparisons.
    void TearDown() override { World::Instance().Reset(); }

    static Camera* MakeCamera(const char* name) {
        return GameObject::Create(name)->AddComponent<Camera>();
    }
};

TEST_F(CameraTest, EnabledListFollowsTheComponentAndItsObject) {
    Camera* a = MakeCamera("A");
    Camera* b = MakeCamera("B");
    EXPECT_EQ(Camera::AllEnabled(), (std::vector<Camera*>{a, b}));

    a->SetEnabled(false);
    EXPECT_EQ(Camera::AllEnabled(), (std::vector<Camera*>{b}));
    b->GetGameObject().SetActive(false);
    EXPECT_TRUE(Camera::AllEnabled().empty());
    // The object of b is still inactive, so enabling a brings back a alone.
    a->SetEnabled(true);
    EXPECT_EQ(Camera::AllEnabled(), (std::vector<Camera*>{a}));
}

TEST_F(CameraTest, StackRefusesSelfNullAndRepeatsAndLosesDestroyedCameras) {
    Camera* base = MakeCamera("Base");
    Camera* ui = MakeCamera("UI");
    Camera* extra = MakeCamera("Extra");
    base->AddToCameraStack(ui);
    base->AddToCameraStack(ui);
    base->AddToCameraStack(base);
    base->AddToCameraStack(nullptr);
    base->AddToCameraStack(extra);
    // Of five adds two remain, in the order they were first added.
    EXPECT_EQ(base->CameraStack(), (std::vector<Camera*>{ui, extra}));

    GameObject::Destroy(&ui->GetGameObject());
    // Destroy is followed by a flush before the stack is read, so ui must be gone from it by then.
    World::Instance().FlushDestroyed();
    EXPECT_EQ(base->CameraStack(), (std::vector<Camera*>{extra}));

    // Replacing the whole stack applies the same filter as adding: null and the base itself are
    // left out.
    base->SetCameraStack({extra, nullptr, base});
    EXPECT_EQ(base->CameraStack(), (std::vector<Camera*>{extra}));
}

TEST_F(CameraTest, PassOfTheSameNameIsReplacedNotAdded) {
    Camera* camera = MakeCamera("UI");
    int which = 0;
    camera->AddRenderPass("MainGameCameraBlit", RenderPassEvent::BeforeOpaque,
                          [&which](RenderPassContext&) { which = 1; });
    camera->AddRenderPass("MainGameCameraBlit", RenderPassEvent::AfterOpaque,
                          [&which](RenderPassContext&) { which = 2; });

    ASSERT_EQ(camera->RenderPasses().size(), 1u);
    // The event tells which registration survived: the second one.
    EXPECT_EQ(camera->RenderPasses()[0].event, RenderPassEvent::AfterOpaque);
    EXPECT_TRUE(camera->HasRenderPass("MainGameCameraBlit"));
    EXPECT_TRUE(camera->RemoveRenderPass("MainGameCameraBlit"));
    EXPECT_FALSE(camera->RemoveRenderPass("MainGameCameraBlit"));
    EXPECT_FALSE(camera->HasRenderPass("MainGameCameraBlit"));
    // Adding or removing a pass must not call it, so neither lambda has written here.
    EXPECT_EQ(which, 0);
}

TEST_F(CameraTest, SettingsStayUsable) {
    Camera* camera = MakeCamera("Camera");
    camera->SetRect(Rect(-0.2f, 0.5f, 0.7f, 0.8f));
    // The edges are clipped, not just the origin: x from -0.2 to 0.5 becomes 0 to 0.5, and y from
    // 0.5 to 1.3 becomes 0.5 to 1.
    EXPECT_EQ(camera->Rect(), Rect(0.0f, 0.5f, 0.5f, 0.5f));
    camera->SetFieldOfView(0.0f);
    EXPECT_GT(camera->FieldOfView(), 0.0f);
    camera->SetFieldOfView(400.0f);
    EXPECT_LT(camera->FieldOfView(), 180.0f);
    camera->SetFarClipPlane(50.0f);
    // Near is pushed past far, and below far is made negative; both times far must end up beyond
    // near.
    camera->SetNearClipPlane(80.0f);
    EXPECT_GT(camera->FarClipPlane(), camera->NearClipPlane());
    camera->SetFarClipPlane(-1.0f);
    EXPECT_GT(camera->FarClipPlane(), camera->NearClipPlane());
}

}  // namespace
}  // namespace engine
