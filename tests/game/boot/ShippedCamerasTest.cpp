#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/boot/GameBootstrap.h"
#include "game/camera/GameMainCamera.h"
#include "game/camera/LevelCameraEntity.h"
#include "game/camera/LevelCameraSystem.h"
#include "game/camera/UICamera.h"
#include "game/car/LevelCarSystem.h"
#include "game/car/PlayerCarEntity.h"
#include "game/data/GameDataSystem.h"
#include "game/quality/QualitySystem.h"
#include "game/ui/UISystem.h"
#include "game/ui/forms/ControlTutorialForm.h"
#include "tests/game/ShippedGameFixture.h"

namespace game {
namespace {

using engine::CameraRenderType;

// The shipped game, headless, up to the first level's control hint: the start-up's UI camera
// and the level camera as the main camera.
class ShippedCamerasTest : public testing::ShippedGameFixture {
protected:
    void TearDown() override {
        GameBootstrap::SetForcedQualityLevel(std::nullopt);
        ShippedGameFixture::TearDown();
    }

    // Through the tutorial's tip (closed as the player would) to the race's control hint.
    ControlTutorialForm* RunUntilTheControlHint(int maxFrames) {
        if (!RunUntilTutorial(1200)) {
            return nullptr;
        }
        for (int i = 0; i < maxFrames; ++i) {
            RunFrame();
            if (UIUtility::IsFormOpened(UIFormType::TipsPopupForm())) {
                UIUtility::CloseForm(UIFormType::TipsPopupForm());
            }
            if (auto* form =
                    UIUtility::GetForm<ControlTutorialForm>(UIFormType::ControlTutorialForm())) {
                return form;
            }
        }
        return nullptr;
    }
};

TEST_F(ShippedCamerasTest, TheUICameraIsMadeAtStartUpAndTheLevelCameraIsTheMainCamera) {
    ControlTutorialForm* hint = RunUntilTheControlHint(600);
    ASSERT_NE(hint, nullptr);

    const UICamera* ui = UICamera::Current();
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(ui->GetGameObject().GetScene(), &engine::World::Instance().StartScene())
        << "it outlives every level scene";
    EXPECT_EQ(UISystem::Get()->UiCamera(), ui->Camera());
    EXPECT_EQ(hint->Canvas()->WorldCamera(), ui->Camera());

    const GameMainCamera* main = GameMainCamera::Current();
    ASSERT_NE(main, nullptr);
    ASSERT_NE(LevelCameraSystem::Get(), nullptr);
    EXPECT_EQ(main->Camera(), LevelCameraSystem::Get()->CurrentCamera()->Camera());
    // A fresh save is at the best level: straight to the screen, the UI stacked on top.
    EXPECT_EQ(main->TargetRenderTexture(), nullptr);
    EXPECT_EQ(main->Camera()->CameraStack(), std::vector<engine::Camera*>{ui->Camera()});
    EXPECT_EQ(ui->Camera()->RenderType(), CameraRenderType::Overlay);

    // The hint's car icon is placed through the real cameras, over the player's car (which
    // has crept on a few pixels in slow motion since; without a camera the icon would keep
    // its layout place, hundreds of pixels lower).
    const PlayerCarEntity* car = LevelCarSystem::Get()->PlayerCar();
    ASSERT_NE(car, nullptr);
    const engine::Vector3 expected =
        main->Camera()->WorldToScreenPoint(car->GetTransform().Position());
    const engine::Vector2 icon = hint->CarIcon()->ScreenRect().Center();
    EXPECT_NEAR(icon.x, expected.x, 0.5f);
    EXPECT_NEAR(icon.y, expected.y, 5.0f);
}

TEST_F(ShippedCamerasTest, AForcedLevelIsSavedAndTheLevelDrawsSmallUnderTheUI) {
    GameBootstrap::SetForcedQualityLevel(2);
    ASSERT_NE(RunUntilTheControlHint(600), nullptr);

    EXPECT_EQ(GameDataSystem::Get()->QualityLevel(), 2);
    EXPECT_TRUE(QualitySystem::Get()->IsQualityLevelForced());
    const GameMainCamera* main = GameMainCamera::Current();
    ASSERT_NE(main, nullptr);
    ASSERT_NE(main->TargetRenderTexture(), nullptr);
    // The default 540 x 960 window: 480 wide keeps 9:16.
    EXPECT_EQ(main->TargetRenderTexture()->Width(), 480);
    EXPECT_EQ(main->TargetRenderTexture()->Height(), 853);
    EXPECT_EQ(UICamera::Current()->Camera()->RenderType(), CameraRenderType::Base);
}

}  // namespace
}  // namespace game
