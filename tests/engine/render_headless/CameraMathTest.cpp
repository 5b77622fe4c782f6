/*
 * Checks a camera's conversions between world, viewport, screen and ray against values worked out
 * by hand. The fixture makes a null renderer, a 540 by 960 screen and one camera, and the tests
 * move that camera or change its lens, rectangle or target. Viewport x and y run from 0 to 1 from
 * the lower left, screen coordinates are pixels, and z in both is the distance ahead of the camera
 * in world units. Several tests convert a point forth and back, so an error in either direction
 * shows up.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Screen.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quat.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "tests/engine/math/MathTestHelpers.h"

namespace engine {
namespace {

using engine::testing::VectorsNear;

// Camera maths with the null renderer: no window, no GL, only the camera and the screen size.
class CameraMathTest : public ::testing::Test {
protected:
    void SetUp() override {
        renderer_ = Renderer::CreateNull();
        Screen::SetSize(540, 960);
        camera_ = GameObject::Create("Camera")->AddComponent<Camera>();
    }
    // World and Screen are global and must be put back for the next test. The renderer is a
    // fixture member, so it is destroyed after this runs and outlives the camera.
    void TearDown() override {
        World::Instance().Reset();
        Screen::Reset();
    }

    Transform& CameraTransform() { return camera_->GetTransform(); }

    std::unique_ptr<Renderer> renderer_;
    // Belongs to the game object that World keeps, so the fixture never deletes it.
    Camera* camera_ = nullptr;
};

TEST_F(CameraMathTest, PointStraightAheadIsTheViewportCentreAtItsDistance) {
    EXPECT_TRUE(VectorsNear(camera_->WorldToViewportPoint(Vector3(0.0f, 0.0f, 10.0f)),
                            Vector3(0.5f, 0.5f, 10.0f)));

    // With the camera moved and turned, a point 7 units along its forward axis must still land in
    // the centre with z = 7.
    CameraTransform().SetPosition(Vector3(3.0f, 2.0f, 1.0f));
    CameraTransform().SetRotation(Quat::Euler(20.0f, 30.0f, 0.0f));
    const Vector3 ahead = CameraTransform().Position() + CameraTransform().Forward() * 7.0f;
    EXPECT_TRUE(VectorsNear(camera_->WorldToViewportPoint(ahead), Vector3(0.5f, 0.5f, 7.0f)));
}

TEST_F(CameraMathTest, WorldDirectionsLandOnTheMatchingSideOfThePicture) {
    struct Case {
        const char* name;
        Quaternion rotation;
        Vector3 world;
        int side;      // -1 left, +1 right, 0 centre column
        int vertical;  // -1 lower, +1 upper, 0 middle row
    };
    // Each point lies 10 units ahead and 2 units off the axis. In the last case the camera looks
    // along -Y, so (0, -10, 2) is 10 ahead and 2 towards +Z, which is then the camera's up.
    const Case cases[] = {
        {"+X is right", Quat::Identity(), Vector3(2.0f, 0.0f, 10.0f), 1, 0},
        {"-X is left", Quat::Identity(), Vector3(-2.0f, 0.0f, 10.0f), -1, 0},
        {"+Y is up", Quat::Identity(), Vector3(0.0f, 2.0f, 10.0f), 0, 1},
        {"-Y is down", Quat::Identity(), Vector3(0.0f, -2.0f, 10.0f), 0, -1},
        // Turned right to look along +X, the camera has -Z on its right.
        {"turned right, -Z is right", Quat::Euler(0.0f, 90.0f, 0.0f), Vector3(10.0f, 0.0f, -2.0f),
         1, 0},
        {"pitched down, +Z is up", Quat::Euler(90.0f, 0.0f, 0.0f), Vector3(0.0f, -10.0f, 2.0f), 0,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CameraTransform().SetRotation(c.rotation);
        const Vector3 v = camera_->WorldToViewportPoint(c.world);
        // A point behind the camera would have its sides swapped by the perspective divide, so the
        // side checks mean something only for positive depth.
        EXPECT_GT(v.z, 0.0f);
        // Rotations leave small rounding errors, so anything within 1e-5 of the centre counts as
        // 0.
        const auto sign = [](float f) { return std::abs(f) < 1e-5f ? 0 : (f > 0.0f ? 1 : -1); };
        EXPECT_EQ(sign(v.x - 0.5f), c.side) << v.x;
        EXPECT_EQ(sign(v.y - 0.5f), c.vertical) << v.y;
    }
}

TEST_F(CameraMathTest, EdgesOfTheFieldOfViewAreTheViewportEdges) {
    camera_->SetFieldOfView(60.0f);
    // The field of view is the full vertical angle, so half of it, 30 degrees, gives the half
    // height: 10 * tan(30) is about 5.774. The width follows from the aspect: 5.774 * 540 / 960 is
    // about 3.248.
    const float halfHeight = 10.0f * std::tan(30.0f * Mathf::Deg2Rad);
    const float halfWidth = halfHeight * 540.0f / 960.0f;
    EXPECT_TRUE(VectorsNear(camera_->WorldToViewportPoint(Vector3(halfWidth, halfHeight, 10.0f)),
                            Vector3(1.0f, 1.0f, 10.0f)));
    EXPECT_TRUE(VectorsNear(camera_->WorldToViewportPoint(Vector3(-halfWidth, -halfHeight, 10.0f)),
                            Vector3(0.0f, 0.0f, 10.0f)));
}

TEST_F(CameraMathTest, WorldToViewportAndBackRoundTrips) {
    // The last point lies outside the 0 to 1 range, so the conversions must not clamp to the
    // visible area.
    const Vector3 viewports[] = {Vector3(0.5f, 0.5f, 1.0f), Vector3(0.0f, 0.0f, 0.3f),
                                 Vector3(1.0f, 1.0f, 250.0f), Vector3(0.2f, 0.9f, 12.5f),
                                 Vector3(-0.5f, 1.7f, 40.0f)};
    for (bool orthographic : {false, true}) {
        SCOPED_TRACE(orthographic ? "orthographic" : "perspective");
        camera_->SetOrthographic(orthographic);
        camera_->SetOrthographicSize(6.0f);
        CameraTransform().SetPosition(Vector3(-4.0f, 3.0f, 8.0f));
        CameraTransform().SetRotation(Quat::Euler(15.0f, -120.0f, 5.0f));
        for (const Vector3& viewport : viewports) {
            const Vector3 world = camera_->ViewportToWorldPoint(viewport);
            EXPECT_TRUE(VectorsNear(camera_->WorldToViewportPoint(world), viewport, 1e-3f));
            // The tolerance is wider than above because the point at depth 250 has world
            // coordinates in the hundreds, where float steps are coarser.
            EXPECT_TRUE(VectorsNear(camera_->ScreenToWorldPoint(camera_->WorldToScreenPoint(world)),
                                    world, 1e-2f));
        }
    }
}

TEST_F(CameraMathTest, ViewportMathsAgreesWithTheProjectionTheGpuUses) {
    CameraTransform().SetPosition(Vector3(1.0f, 5.0f, -8.0f));
    CameraTransform().LookAt(Vector3(0.0f, 0.0f, 20.0f));
    const Vector3 world(2.0f, 1.0f, 15.0f);
    // Read from right to left: world to camera space, then camera to clip space. The order of the
    // matrices can't be swapped.
    const Vector4 clip =
        camera_->ProjectionMatrix() * camera_->WorldToCameraMatrix() * Vector4(world, 1.0f);
    const Vector3 ndc = Vector3(clip) / clip.w;
    const Vector3 viewport = camera_->WorldToViewportPoint(world);
    // After the divide by w, coordinates run from -1 to 1, and halving and adding 0.5 brings them
    // to 0 to 1: an ndc of 0 becomes 0.5.
    EXPECT_NEAR(viewport.x, ndc.x * 0.5f + 0.5f, 1e-5f);
    EXPECT_NEAR(viewport.y, ndc.y * 0.5f + 0.5f, 1e-5f);
    // Depth strictly inside -1 to 1 means the point lies between the near and far planes in the
    // OpenGL convention.
    EXPECT_GT(ndc.z, -1.0f);
    EXPECT_LT(ndc.z, 1.0f);
}

TEST_F(CameraMathTest, PillarBoxViewportMapsIntoItsCentredColumn) {
    Screen::SetSize(1200, 1920);
    // The rectangle is in fractions of the screen: 0.05 * 1200 = 60 pixels of margin and 0.9 *
    // 1200 = 1080 of width. The aspect comes from this column, 1080 / 1920 = 0.5625, not from the
    // screen's 0.625.
    camera_->SetRect(Rect(0.05f, 0.0f, 0.9f, 1.0f));

    EXPECT_EQ(camera_->PixelRect(), Rect(60.0f, 0.0f, 1080.0f, 1920.0f));
    EXPECT_FLOAT_EQ(camera_->Aspect(), 0.5625f);
    EXPECT_TRUE(VectorsNear(camera_->ViewportToScreenPoint(Vector3(0.0f, 0.0f, 3.0f)),
                            Vector3(60.0f, 0.0f, 3.0f)));
    EXPECT_TRUE(VectorsNear(camera_->ViewportToScreenPoint(Vector3(1.0f, 1.0f, 3.0f)),
                            Vector3(1140.0f, 1920.0f, 3.0f), 1e-3f));
    // The margin comes off before scaling: (600 - 60) / 1080 = 0.5 and 480 / 1920 = 0.25. The
    // depth passes through unchanged.
    EXPECT_TRUE(VectorsNear(camera_->ScreenToViewportPoint(Vector3(600.0f, 480.0f, 2.0f)),
                            Vector3(0.5f, 0.25f, 2.0f)));
    EXPECT_TRUE(VectorsNear(camera_->WorldToScreenPoint(Vector3(0.0f, 0.0f, 5.0f)),
                            Vector3(600.0f, 960.0f, 5.0f), 1e-3f));
    // The right edge of the view is the right edge of the column, not of the screen.
    const float halfWidth = 10.0f * std::tan(30.0f * Mathf::Deg2Rad) * 0.5625f;
    // This test sets no field of view, so the 30 degree half angle depends on a new camera
    // starting at 60 degrees.
    EXPECT_NEAR(camera_->WorldToScreenPoint(Vector3(halfWidth, 0.0f, 10.0f)).x, 1140.0f, 0.05f);
}

TEST_F(CameraMathTest, CameraWithATargetTextureMeasuresInTexturePixels) {
    RenderTexture texture(720, 1280);
    camera_->SetTargetTexture(&texture);

    // Once a target is set, the 540 by 960 screen no longer counts: the centre is 720 / 2 = 360
    // and 1280 / 2 = 640.
    EXPECT_EQ(camera_->TargetWidth(), 720);
    EXPECT_EQ(camera_->PixelHeight(), 1280);
    EXPECT_TRUE(VectorsNear(camera_->WorldToScreenPoint(Vector3(0.0f, 0.0f, 4.0f)),
                            Vector3(360.0f, 640.0f, 4.0f), 1e-3f));
    EXPECT_FALSE(texture.IsCreated()) << "the null renderer makes no GPU side";
}

TEST_F(CameraMathTest, RaysStartOnTheNearPlaneAndPassThroughThePoint) {
    CameraTransform().SetPosition(Vector3(2.0f, 3.0f, -4.0f));
    CameraTransform().SetRotation(Quat::Euler(10.0f, 25.0f, 0.0f));
    camera_->SetNearClipPlane(0.5f);

    // The z of 0 passed in does not put the origin at the camera; the ray starts at the near
    // plane, 0.5 ahead.
    const Ray centre = camera_->ViewportPointToRay(Vector3(0.5f, 0.5f, 0.0f));
    EXPECT_TRUE(VectorsNear(
        centre.origin, CameraTransform().Position() + CameraTransform().Forward() * 0.5f, 1e-4f));
    EXPECT_TRUE(VectorsNear(centre.direction, CameraTransform().Forward(), 1e-5f));

    for (bool orthographic : {false, true}) {
        SCOPED_TRACE(orthographic ? "orthographic" : "perspective");
        camera_->SetOrthographic(orthographic);
        const Vector3 target(6.0f, 1.0f, 9.0f);
        const Ray ray = camera_->ScreenPointToRay(camera_->WorldToScreenPoint(target));
        EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
        // The direction has length 1, so this dot product is the distance along the ray to the
        // spot nearest the target. If that spot equals the target, the ray passes through it; a
        // positive value puts it in front of the origin.
        const float along = glm::dot(target - ray.origin, ray.direction);
        EXPECT_GT(along, 0.0f);
        EXPECT_TRUE(VectorsNear(ray.GetPoint(along), target, 1e-3f));
    }
}

}  // namespace
}  // namespace engine
