/*
 * Renders the game's two cameras in a window wider than 9:16 and reads pixels back, to check that
 * the picture fills the middle and leaves black bands beside it. The main camera either draws
 * straight to the screen or into a smaller texture that the UI camera stretches, and both ways
 * must give the same frame. A pass rebuilds the world, chooses the way through ApplyRenderSize,
 * renders one frame and samples it.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "game/camera/GameMainCamera.h"
#include "game/camera/UICamera.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace game {
namespace {

using engine::Color;
using engine::Rgba8;
using engine::Vector3;
using engine::testing::ColourNear;

// Registered while globals are initialised, so it is in place before the tests run. GoogleTest
// takes ownership of the environment, and the variable exists just to have something to
// initialise.
[[maybe_unused]] ::testing::Environment* const windowEnvironment =
    ::testing::AddGlobalTestEnvironment(new engine::testing::WindowEnvironment);

constexpr Rgba8 kRed{255, 0, 0, 255};
constexpr Rgba8 kBlack{0, 0, 0, 255};

class GameMainCameraRenderTest : public engine::testing::RenderTest {
protected:
    // The game's two cameras as a level sets them up: the UI camera first, draws no meshes;
    // the main camera looks at a red wall that fills its whole view.
    GameMainCamera* MakeCameras() {
        engine::GameObject* uiObject = engine::GameObject::Create("UICamera");
        engine::Camera* ui = uiObject->AddComponent<engine::Camera>();
        ui->SetCullingMask(0);
        // Never seen unless the main camera's picture fails to cover the game area.
        ui->SetBackgroundColor(Color(1.0f, 1.0f, 0.0f, 1.0f));
        uiObject->AddComponent<UICamera>();

        engine::GameObject* mainObject = engine::GameObject::Create("MainCamera");
        mainObject->GetTransform().SetPosition(Vector3(0.0f, 0.0f, -5.0f));
        mainObject->GetTransform().LookAt(Vector3(0.0f));
        mainObject->AddComponent<engine::Camera>()->SetBackgroundColor(Color::Gray());
        AddRenderer(*box_, wall_, Vector3(0.0f), Vector3(100.0f, 100.0f, 1.0f));
        return mainObject->AddComponent<GameMainCamera>();
    }

    engine::Material wall_ = Unlit(Color::Red());
};

TEST_F(GameMainCameraRenderTest, WideWindowShowsTheGameInTheMiddleNineTenths) {
    struct Case {
        const char* name;
        bool reduced;
    };
    const Case cases[] = {
        {"drawn straight to the screen", false},
        {"drawn small and stretched by the UI camera", true},
    };
    UseScreen(1200, 1920);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the cameras and the wall of the previous pass, which would otherwise be drawn
        // together with the new ones.
        engine::World::Instance().Reset();
        GameMainCamera* main = MakeCameras();
        if (c.reduced) {
            // 720 by 1152 has the 5:8 shape of the window, not the 9:16 of the game area.
            // Stretching it does not show, as the wall has a single colour.
            main->ApplyRenderSize({720, 1152});
            ASSERT_NE(main->TargetRenderTexture(), nullptr);
        } else {
            ASSERT_EQ(main->TargetRenderTexture(), nullptr);
        }

        const engine::PixelBuffer frame = Frame();

        ASSERT_EQ(frame.width, 1200);
        // 5 % of 1200 is 60 pixels on each side.
        for (const int y : {3, 960, 1916}) {
            for (const int x : {0, 30, 59, 1140, 1170, 1199}) {
                EXPECT_TRUE(ColourNear(frame.At(x, y), kBlack)) << "band at " << x << ", " << y;
            }
            for (const int x : {60, 600, 1139}) {
                EXPECT_TRUE(ColourNear(frame.At(x, y), kRed)) << "game at " << x << ", " << y;
            }
        }
    }
}

}  // namespace
}  // namespace game
