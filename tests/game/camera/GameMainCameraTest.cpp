#include "game/camera/GameMainCamera.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/GameObject.h"
#include "game/camera/UICamera.h"
#include "game/kernel/GameLogicException.h"
#include "tests/game/camera/CameraFixture.h"

namespace game {
namespace {

using engine::CameraRenderType;
using engine::Rect;

class GameMainCameraTest : public testing::CameraFixture {
protected:
    static void ExpectDirect(const GameMainCamera& main, const UICamera& ui) {
        EXPECT_EQ(main.Camera()->RenderType(), CameraRenderType::Base);
        EXPECT_EQ(main.Camera()->CameraStack(), std::vector<engine::Camera*>{ui.Camera()});
        EXPECT_EQ(ui.Camera()->RenderType(), CameraRenderType::Overlay);
        EXPECT_EQ(main.Camera()->TargetTexture(), nullptr);
        EXPECT_EQ(main.TargetRenderTexture(), nullptr);
    }

    static void ExpectOffScreen(const GameMainCamera& main, const UICamera& ui, int width,
                                int height) {
        EXPECT_EQ(main.Camera()->RenderType(), CameraRenderType::Base);
        EXPECT_TRUE(main.Camera()->CameraStack().empty());
        EXPECT_EQ(ui.Camera()->RenderType(), CameraRenderType::Base);
        ASSERT_NE(main.TargetRenderTexture(), nullptr);
        EXPECT_EQ(main.Camera()->TargetTexture(), main.TargetRenderTexture());
        EXPECT_EQ(main.TargetRenderTexture()->Width(), width);
        EXPECT_EQ(main.TargetRenderTexture()->Height(), height);
        EXPECT_GT(main.TargetRenderTexture()->DepthBits(), 0);
        EXPECT_EQ(main.TargetRenderTexture()->Name(), "GameCameraTarget_(" + std::to_string(width) +
                                                          ", " + std::to_string(height) + ")");
    }
};

TEST_F(GameMainCameraTest, EnablingRegistersAndDrawsStraightToTheScreen) {
    UICamera* ui = MakeUICamera();
    GameMainCamera* main = MakeMainCamera();
    EXPECT_EQ(GameMainCamera::Current(), main);
    EXPECT_EQ(main->Camera(), main->GetGameObject().GetComponent<engine::Camera>());
    ExpectDirect(*main, *ui);
}

struct WidthCase {
    int width;
    bool direct;
};

void PrintTo(const WidthCase& c, std::ostream* os) {
    *os << c.width << (c.direct ? " direct" : " off-screen");
}

class RenderWidthTest : public GameMainCameraTest,
                        public ::testing::WithParamInterface<WidthCase> {};

TEST_P(RenderWidthTest, OnlyWidthsWithinAPixelOfFullDrawDirectly) {
    UICamera* ui = MakeUICamera();
    GameMainCamera* main = MakeMainCamera();
    // Start off-screen, so a direct width has to switch back.
    main->ApplyRenderSize({540, 960});
    main->ApplyRenderSize({GetParam().width, 1916});
    if (GetParam().direct) {
        ExpectDirect(*main, *ui);
    } else {
        ExpectOffScreen(*main, *ui, GetParam().width, 1916);
    }
}

INSTANTIATE_TEST_SUITE_P(Widths, RenderWidthTest,
                         ::testing::Values(WidthCase{1078, false}, WidthCase{1079, true},
                                           WidthCase{1080, true}, WidthCase{1081, true},
                                           WidthCase{1082, false}),
                         [](const auto& info) { return std::to_string(info.param.width); });

TEST_F(GameMainCameraTest, ANewSizeReplacesTheTextureAndFullSizeRestoresTheStack) {
    UICamera* ui = MakeUICamera();
    GameMainCamera* main = MakeMainCamera();
    main->ApplyRenderSize({720, 1280});
    ExpectOffScreen(*main, *ui, 720, 1280);
    main->ApplyRenderSize({480, 853});
    ExpectOffScreen(*main, *ui, 480, 853);
    main->ApplyRenderSize({1080, 1920});
    ExpectDirect(*main, *ui);
    main->ApplyRenderSize({720, 1280});
    main->RestoreRenderSize();
    ExpectDirect(*main, *ui);
}

TEST_F(GameMainCameraTest, WideScreensPillarBoxOnlyTheDirectPicture) {
    engine::Screen::SetSize(1200, 1920);
    UICamera* ui = MakeUICamera();
    GameMainCamera* main = MakeMainCamera();
    const Rect pillarBox(0.05f, 0.0f, 0.9f, 1.0f);
    EXPECT_NEAR(main->Camera()->Rect().x, pillarBox.x, 1e-6f);
    EXPECT_NEAR(main->Camera()->Rect().width, pillarBox.width, 1e-6f);
    EXPECT_NEAR(ui->Camera()->Rect().x, pillarBox.x, 1e-6f);

    // The texture holds only the game area; the blit onto the UI camera pillar-boxes it.
    main->ApplyRenderSize({720, 1152});
    EXPECT_EQ(main->Camera()->Rect(), Rect(0.0f, 0.0f, 1.0f, 1.0f));
    EXPECT_NEAR(ui->Camera()->Rect().width, pillarBox.width, 1e-6f);

    main->RestoreRenderSize();
    EXPECT_NEAR(main->Camera()->Rect().x, pillarBox.x, 1e-6f);
    EXPECT_NEAR(main->Camera()->Rect().width, pillarBox.width, 1e-6f);
}

TEST_F(GameMainCameraTest, ExactlyNineBySixteenKeepsTheFullViewport) {
    UICamera* ui = MakeUICamera();
    GameMainCamera* main = MakeMainCamera();
    EXPECT_EQ(main->Camera()->Rect(), Rect(0.0f, 0.0f, 1.0f, 1.0f));
    EXPECT_EQ(ui->Camera()->Rect(), Rect(0.0f, 0.0f, 1.0f, 1.0f));
}

TEST_F(GameMainCameraTest, DisablingHandsTheScreenToTheUICamera) {
    UICamera* ui = MakeUICamera();
    GameMainCamera* main = MakeMainCamera();
    main->ApplyRenderSize({720, 1280});
    main->SetEnabled(false);
    EXPECT_EQ(GameMainCamera::Current(), nullptr);
    EXPECT_EQ(ui->Camera()->RenderType(), CameraRenderType::Base);
    EXPECT_EQ(main->Camera()->RenderType(), CameraRenderType::Overlay);
    EXPECT_TRUE(main->Camera()->CameraStack().empty());
    EXPECT_EQ(main->Camera()->TargetTexture(), nullptr);
    EXPECT_EQ(main->TargetRenderTexture(), nullptr);

    main->SetEnabled(true);
    EXPECT_EQ(GameMainCamera::Current(), main);
    ExpectDirect(*main, *ui);
}

TEST_F(GameMainCameraTest, ASecondMainCameraIsRefusedByName) {
    UICamera* ui = MakeUICamera();
    GameMainCamera* first = MakeMainCamera("First");
    try {
        MakeMainCamera("Second");
        FAIL() << "no exception";
    } catch (const GameLogicException& e) {
        EXPECT_STREQ(e.what(), "场景中只能存在一个主相机。冲突: First and Second");
    }
    EXPECT_EQ(GameMainCamera::Current(), first);
    ExpectDirect(*first, *ui);
}

TEST_F(GameMainCameraTest, RefusedSecondCameraLeavesTheFirstDrawing) {
    UICamera* ui = MakeUICamera();
    GameMainCamera* first = MakeMainCamera("First");
    engine::GameObject* second = engine::GameObject::Create("Second");
    second->AddComponent<engine::Camera>();
    EXPECT_THROW(second->AddComponent<GameMainCamera>(), GameLogicException);
    engine::GameObject::Destroy(second);
    engine::World::Instance().FlushDestroyed();
    EXPECT_EQ(GameMainCamera::Current(), first);
    ExpectDirect(*first, *ui);
}

TEST_F(GameMainCameraTest, AnObjectWithoutACameraIsRefusedByName) {
    MakeUICamera();
    engine::GameObject* object = engine::GameObject::Create("Empty");
    try {
        object->AddComponent<GameMainCamera>();
        FAIL() << "no exception";
    } catch (const GameLogicException& e) {
        EXPECT_STREQ(e.what(), "主相机找不到camera Empty");
    }
}

}  // namespace
}  // namespace game
