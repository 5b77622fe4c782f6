/*
 * Renders real frames with the quality system in charge and checks that a level changes how the
 * picture is drawn but not what it shows. UseLevels installs the levels, StartQuality creates the
 * system that reads them, and the two camera helpers build the scene, so UseLevels has to come
 * first. At full width the main camera draws to the screen with the UI camera in its stack. At a
 * reduced width it draws into a texture, which the UI camera then copies to the screen. Pixels,
 * draw calls and camera counts tell the two ways apart.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/assets/ReadContext.h"
#include "engine/assets/Record.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/GameObject.h"
#include "game/camera/GameMainCamera.h"
#include "game/camera/UICamera.h"
#include "game/data/QualitySetting.h"
#include "game/data/SettingUtility.h"
#include "game/kernel/SystemEntry.h"
#include "game/quality/QualitySystem.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace game {
namespace {

using engine::Color;
using engine::Rgba8;
using engine::Vector3;
using engine::testing::ColourNear;

[[maybe_unused]] ::testing::Environment* const windowEnvironment =
    ::testing::AddGlobalTestEnvironment(new engine::testing::WindowEnvironment);

constexpr Rgba8 kRed{255, 0, 0, 255};
constexpr Rgba8 kBlue{0, 0, 255, 255};
constexpr Rgba8 kBlack{0, 0, 0, 255};

// The quality system and the game's two cameras on the GL renderer: the UI camera draws no
// meshes over black; the main camera looks at a red wall with a blue box in the middle.
class QualityRenderTest : public engine::testing::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        UseScreen(1080, 1920);
    }
    void TearDown() override {
        // The global setting points at a member of this fixture, so it must be cleared before the
        // fixture is destroyed.
        SettingUtility::SetQualitySetting(nullptr);
        RenderTest::TearDown();
    }

    // Levels of the given widths, best first, without HDR so every copy is one the cameras make.
    void UseLevels(const std::vector<int>& widths) {
        engine::Json configs = engine::Json::array();
        // Levels are sorted by target frame rate, highest first. Counting down from 100 gives the
        // widths targets of 100, 99, 98 and so on, so they keep the order in which the caller
        // listed them.
        int target = 100;
        for (int width : widths) {
            configs.push_back(
                {{"targetFrameRate", target--}, {"resolution", width}, {"enableHDR", false}});
        }
        engine::ReadContext ctx("QualitySetting", engine::ReadMode::Strict);
        engine::ReadRecord(engine::Json{{"configs", configs}}, setting_, ctx);
        SettingUtility::SetQualitySetting(&setting_);
    }

    QualitySystem* StartQuality() {
        // Creates the object that hosts the systems before creating a system.
        engine::GameObject::Create("Spine")->AddComponent<SystemEntry>();
        return SystemBase::New<QualitySystem>();
    }

    static UICamera* MakeUICamera() {
        engine::GameObject* object = engine::GameObject::Create("UICamera");
        engine::Camera* camera = object->AddComponent<engine::Camera>();
        camera->SetCullingMask(0);
        camera->SetBackgroundColor(Color::Black());
        return object->AddComponent<UICamera>();
    }

    GameMainCamera* MakeMainCamera() {
        engine::GameObject* object = engine::GameObject::Create("MainCamera");
        object->GetTransform().SetPosition(Vector3(0.0f, 0.0f, -5.0f));
        object->GetTransform().LookAt(Vector3(0.0f));
        object->AddComponent<engine::Camera>()->SetBackgroundColor(Color::Gray());
        // The wall is centred one unit behind the box as seen from the camera, so the box covers
        // it in the middle of the view and the wall fills the rest.
        AddRenderer(*box_, wall_, Vector3(0.0f, 0.0f, 1.0f), Vector3(100.0f, 100.0f, 1.0f));
        AddRenderer(*box_, centre_, Vector3(0.0f), Vector3(0.5f));
        return object->AddComponent<GameMainCamera>();
    }

    // The wall around, the box in the middle, each where the main camera puts it.
    static void ExpectThePicture(const engine::PixelBuffer& frame, int left = 0, int width = 1080) {
        ASSERT_EQ(frame.height, 1920);
        // Samples two pixels inside either edge and at a quarter of the width, away from the box.
        // With the defaults these are columns 2, 270 and 1077, and the box is expected at 540.
        for (const int x : {left + 2, left + width / 4, left + width - 3}) {
            EXPECT_TRUE(ColourNear(frame.At(x, 960), kRed)) << "wall at " << x;
        }
        EXPECT_TRUE(ColourNear(frame.At(left + width / 2, 960), kBlue)) << "box";
    }

    QualitySetting setting_;
    engine::Material wall_ = Unlit(Color::Red());
    engine::Material centre_ = Unlit(Color::Blue());
};

TEST_F(QualityRenderTest, WidthsWithinAPixelOfFullDrawStraightToTheScreen) {
    struct Case {
        int width;
        bool direct;
    };
    // The screen is 1080 wide. One pixel less still counts as full width, two pixels less does
    // not, and a level wider than the screen has nothing to gain from a texture.
    for (const Case c : {Case{1078, false}, Case{1079, true}, Case{1080, true}, Case{1081, true}}) {
        SCOPED_TRACE(c.width);
        // Clears the previous pass's objects before UseLevels rewrites the setting that pass was
        // given.
        engine::World::Instance().Reset();
        UseLevels({c.width});
        StartQuality();
        MakeUICamera();
        GameMainCamera* main = MakeMainCamera();

        const engine::PixelBuffer frame = Frame();

        ExpectThePicture(frame);
        if (c.direct) {
            EXPECT_EQ(main->TargetRenderTexture(), nullptr);
            EXPECT_EQ(GetRenderer().Stats().drawCalls, 1)
                << "wall and box, one mesh in two colours";
        } else {
            ASSERT_NE(main->TargetRenderTexture(), nullptr);
            EXPECT_EQ(main->TargetRenderTexture()->Width(), c.width);
            // Reads the texture back from the renderer, so the width is checked on what was really
            // drawn into and not just on the camera's own record.
            EXPECT_EQ(GetRenderer().ReadPixels(main->TargetRenderTexture()).width, c.width);
            EXPECT_EQ(GetRenderer().Stats().drawCalls, 2)
                << "wall and box in one draw, and the blit";
        }
    }
}

TEST_F(QualityRenderTest, ReducedLevelsShowTheSamePictureAndTheBestRestoresTheStack) {
    UseLevels({1080, 720, 480});
    QualitySystem* quality = StartQuality();
    UICamera* ui = MakeUICamera();
    GameMainCamera* main = MakeMainCamera();
    ExpectThePicture(Frame());

    for (const int level : {1, 2}) {
        SCOPED_TRACE(level);
        quality->ApplyQualityLevel(level);
        ASSERT_NE(main->TargetRenderTexture(), nullptr);
        // The width times 16 / 9: 720 gives 1280, and 480 gives 853.3, rounded to 853.
        EXPECT_EQ(main->TargetRenderTexture()->Height(), level == 1 ? 1280 : 853);
        ExpectThePicture(Frame());
        // One camera draws the scene into the texture and the other draws the texture to the
        // screen.
        EXPECT_EQ(GetRenderer().Stats().camerasRendered, 2);
    }

    quality->ApplyQualityLevel(0);
    EXPECT_EQ(main->TargetRenderTexture(), nullptr);
    // Drawing directly needs the UI camera back in the main camera's stack, and exactly once. A
    // second entry after the two reduced levels would fail this comparison.
    EXPECT_EQ(main->Camera()->CameraStack(), std::vector<engine::Camera*>{ui->Camera()});
    ExpectThePicture(Frame());
    EXPECT_EQ(GetRenderer().Stats().drawCalls, 1) << "wall and box, one mesh in two colours";
    EXPECT_EQ(GetRenderer().Stats().camerasRendered, 2) << "the main camera and its overlay";
}

TEST_F(QualityRenderTest, WithoutAMainCameraTheUICameraBlitsNothing) {
    UseLevels({1080, 720, 480});
    QualitySystem* quality = StartQuality();
    MakeUICamera();
    // The level is applied while there is no main camera, so it has to be remembered for the one
    // that is created later in this test.
    quality->ApplyQualityLevel(2);

    const engine::PixelBuffer alone = Frame();
    EXPECT_EQ(GetRenderer().Stats().drawCalls, 0);
    EXPECT_TRUE(ColourNear(alone.At(540, 960), kBlack));

    // A level's camera that goes away takes its texture with it.
    GameMainCamera* main = MakeMainCamera();
    ASSERT_NE(main->TargetRenderTexture(), nullptr);
    main->GetGameObject().SetActive(false);
    const engine::PixelBuffer gone = Frame();
    // No draw at all means that the UI camera has let go of the texture as well. The black pixel
    // shows that the last picture does not linger on the screen.
    EXPECT_EQ(GetRenderer().Stats().drawCalls, 0);
    EXPECT_TRUE(ColourNear(gone.At(540, 960), kBlack));
}

TEST_F(QualityRenderTest, AWideWindowShowsTheDirectAndTheReducedPictureInTheMiddleNineTenths) {
    UseScreen(1200, 1920);
    UseLevels({1080, 720});
    QualitySystem* quality = StartQuality();
    UICamera* ui = MakeUICamera();
    GameMainCamera* main = MakeMainCamera();
    // 5 % of 1200 is 60 pixels of black on each side.
    for (const int level : {0, 1}) {
        SCOPED_TRACE(level);
        quality->ApplyQualityLevel(level);
        // The viewport moves with the way of drawing: the main camera carries it at level 0, while
        // at level 1 the UI camera places the finished texture. The offset is 60 / 1200 = 0.05 and
        // the width 1080 / 1200 = 0.9.
        const engine::Rect& viewport = level == 0 ? main->Camera()->Rect() : ui->Camera()->Rect();
        EXPECT_NEAR(viewport.x, 0.05f, 1e-6f);
        EXPECT_NEAR(viewport.width, 0.9f, 1e-6f);
        if (level == 1) {
            ASSERT_NE(main->TargetRenderTexture(), nullptr);
            EXPECT_EQ(main->TargetRenderTexture()->Width(), 720);
            EXPECT_EQ(main->TargetRenderTexture()->Height(), 1280);
        }

        const engine::PixelBuffer frame = Frame();

        ASSERT_EQ(frame.width, 1200);
        // Passes the left edge and the width of the game area, so the samples move to columns 62,
        // 330 and 1137, with the box at 600.
        ExpectThePicture(frame, 60, 1080);
        for (const int x : {0, 59, 1140, 1199}) {
            EXPECT_TRUE(ColourNear(frame.At(x, 960), kBlack)) << "band at " << x;
        }
    }
}

}  // namespace
}  // namespace game
