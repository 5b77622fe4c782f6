/*
 * Exercises the CommonUtility helpers that depend on a screen or a camera, using engine objects
 * built on CameraFixture. Each test first puts the global Screen or the scene into a known state,
 * then calls the static helper and reads the result back from the camera, the return value or the
 * out parameter. The coordinate tests differ in which cameras exist, because a missing main camera
 * and a missing UI camera are reported in different ways.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/kernel/GameLogicException.h"
#include "game/utility/CommonUtility.h"
#include "tests/game/camera/CameraFixture.h"

namespace game {
namespace {

using engine::Rect;

class CommonUtilityCameraTest : public testing::CameraFixture {
protected:
    static engine::Camera* MakeCamera() {
        return engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
    }
};

TEST_F(CommonUtilityCameraTest, CameraRectAdapteCentresANineBySixteenAreaOnWideScreens) {
    engine::Screen::SetSize(1200, 1920);
    engine::Camera* camera = MakeCamera();
    CommonUtility::CameraRectAdapte(camera);
    EXPECT_NEAR(camera->Rect().x, 0.05f, 1e-6f);
    EXPECT_EQ(camera->Rect().y, 0.0f);
    EXPECT_NEAR(camera->Rect().width, 0.9f, 1e-6f);
    EXPECT_EQ(camera->Rect().height, 1.0f);

    CommonUtility::RestoreCameraRect(camera);
    EXPECT_EQ(camera->Rect(), Rect(0.0f, 0.0f, 1.0f, 1.0f));
}

TEST_F(CommonUtilityCameraTest, CameraRectAdapteLeavesNarrowScreensAlone) {
    engine::Camera* camera = MakeCamera();
    const Rect custom(0.1f, 0.2f, 0.5f, 0.5f);
    // The first size is exactly 9:16 and the second is narrower. The custom rect must survive
    // both, which shows that the helper writes nothing at all here, not even a full viewport.
    for (const auto& [width, height] : {std::pair{1080, 1920}, std::pair{1080, 2400}}) {
        engine::Screen::SetSize(width, height);
        camera->SetRect(custom);
        CommonUtility::CameraRectAdapte(camera);
        EXPECT_EQ(camera->Rect(), custom) << width << "x" << height;
    }
}

TEST_F(CommonUtilityCameraTest, NullCamerasAreIgnored) {
    engine::Screen::SetSize(1200, 1920);
    EXPECT_NO_THROW(CommonUtility::CameraRectAdapte(nullptr));
    EXPECT_NO_THROW(CommonUtility::RestoreCameraRect(nullptr));
}

struct NotchCase {
    const char* name;
    Rect safeArea;
    bool notch;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// NotchCase.
void PrintTo(const NotchCase& c, std::ostream* os) {
    *os << c.name;
}

class ScreenHaveNotchTest : public CommonUtilityCameraTest,
                            public ::testing::WithParamInterface<NotchCase> {};

TEST_P(ScreenHaveNotchTest, ComparesTheSafeAreasSizeWithTheScreen) {
    engine::Screen::SetSafeArea(GetParam().safeArea);
    EXPECT_EQ(CommonUtility::ScreenHaveNotch(), GetParam().notch);
}

// The last width rounds to the float just above 1080, about 1080.00012, so an exact comparison
// would wrongly report a notch.
INSTANTIATE_TEST_SUITE_P(
    SafeAreas, ScreenHaveNotchTest,
    ::testing::Values(NotchCase{"whole screen", Rect(0, 0, 1080, 1920), false},
                      NotchCase{"notch on top", Rect(0, 0, 1080, 1840), true},
                      NotchCase{"inset at the sides", Rect(40, 0, 1000, 1920), true},
                      NotchCase{"rounding noise", Rect(0, 0, 1080.0001f, 1920), false}));

TEST_F(CommonUtilityCameraTest, ScreenHaveNotchFollowsAResize) {
    engine::Screen::SetSafeArea(Rect(0, 0, 1080, 1840));
    EXPECT_TRUE(CommonUtility::ScreenHaveNotch());
    // The 1080 x 1840 safe area set above must not count as a notch once the screen is 720 x 1280.
    engine::Screen::SetSize(720, 1280);
    EXPECT_FALSE(CommonUtility::ScreenHaveNotch());
}

TEST_F(CommonUtilityCameraTest, WorldPointToLocalPointNeedsAMainCamera) {
    // With the UI camera present, the main camera is the one thing lacking, so the exception can
    // be pinned to it.
    MakeUICamera();
    engine::GameObject* canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    engine::Vector2 local;
    try {
        CommonUtility::WorldPointToLocalPointInRectangle(engine::RectTransform::GetOrAdd(*canvas),
                                                         engine::Vector3(0, 0, 10), local);
        // Without this line the test would pass when nothing is thrown.
        FAIL() << "no exception";
    } catch (const GameLogicException& e) {
        EXPECT_STREQ(e.what(), "场景中没有GameMainCamera");
    }
}

TEST_F(CommonUtilityCameraTest, WorldPointToLocalPointGoesThroughBothCameras) {
    MakeUICamera();
    MakeMainCamera();
    engine::GameObject* canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    engine::GameObject* panel = engine::GameObject::Create("Panel");
    panel->GetTransform().SetParent(&canvas->GetTransform(), false);
    engine::RectTransform& rect = engine::RectTransform::GetOrAdd(*panel);
    rect.SetSizeDelta(engine::Vector2(200.0f, 100.0f));

    // Starts far from the expected zero, so the checks below prove that the call wrote its result.
    engine::Vector2 local(99.0f);
    // Straight ahead of the main camera is the middle of the screen, the panel's pivot.
    ASSERT_TRUE(
        CommonUtility::WorldPointToLocalPointInRectangle(rect, engine::Vector3(0, 0, 10), local));
    EXPECT_NEAR(local.x, 0.0f, 1e-2f);
    EXPECT_NEAR(local.y, 0.0f, 1e-2f);

    // Right and up in the world are right and up on the panel.
    ASSERT_TRUE(
        CommonUtility::WorldPointToLocalPointInRectangle(rect, engine::Vector3(1, 1, 10), local));
    // The bound of 1 lies well above the 0.01 tolerance used for the centre, so rounding cannot
    // satisfy it.
    EXPECT_GT(local.x, 1.0f);
    EXPECT_GT(local.y, 1.0f);
}

TEST_F(CommonUtilityCameraTest, WorldPointToLocalPointFailsWithoutAUICamera) {
    MakeMainCamera();
    engine::GameObject* canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    engine::Vector2 local;
    // A missing UI camera is an ordinary false result, unlike the missing main camera, which
    // throws.
    EXPECT_FALSE(CommonUtility::WorldPointToLocalPointInRectangle(
        engine::RectTransform::GetOrAdd(*canvas), engine::Vector3(0, 0, 10), local));
}

}  // namespace
}  // namespace game
