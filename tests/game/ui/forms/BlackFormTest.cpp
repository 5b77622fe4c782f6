/*
 * Opens the shipped black form once per test and checks its two independent parts: a full-screen
 * image that fades in and out, and an object that blocks pointers while active. Show and hide act
 * on the same image, so a new call has to cancel a fade still running. The fade tests rely on 60
 * frames a second to look before, during and after a 0.5 s fade.
 */
#include "game/ui/forms/BlackForm.h"

#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/game/ui/UITestSupport.h"

namespace game::testing {
namespace {

// The shipped BlackForm asset, opened the way start-up opens it.
class BlackFormTest : public UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        UseAssetRoot(SourceAssetRoot());
        auto opened = Run(UIUtility::OpenFormAsync<BlackForm>(UIFormType::BlackForm()));
        ASSERT_TRUE(opened->done) << opened->ErrorMessage();
        form = *opened->value;
        ASSERT_NE(form, nullptr);
        image = form->BlackImage();
        ASSERT_NE(image, nullptr);
    }

    void RunFrames(int count) {
        for (int i = 0; i < count; ++i) {
            RunFrame();
        }
    }

    BlackForm* form = nullptr;
    engine::Image* image = nullptr;
};

TEST_F(BlackFormTest, OpensFromItsAssetAboveEverythingWithMaskAndBlockerOff) {
    EXPECT_EQ(form->Form()->GetUIGroup()->Name(), "7");
    EXPECT_EQ(form->SortingOrder(), 7100);
    EXPECT_FALSE(image->Enabled());
    ASSERT_NE(form->BlockGameObject(), nullptr);
    EXPECT_FALSE(form->BlockGameObject()->ActiveSelf());
    // The image and the blocker cover the whole canvas.
    for (engine::GameObject* object : {&image->GetGameObject(), form->BlockGameObject()}) {
        const auto* rect = object->GetComponent<engine::RectTransform>();
        ASSERT_NE(rect, nullptr);
        EXPECT_EQ(rect->AnchorMin(), engine::Vector2(0.0f, 0.0f));
        EXPECT_EQ(rect->AnchorMax(), engine::Vector2(1.0f, 1.0f));
        EXPECT_EQ(rect->SizeDelta(), engine::Vector2(0.0f, 0.0f));
    }
}

TEST_F(BlackFormTest, TheBlockerCatchesPointersOnceEnabled) {
    engine::GameObject* block = form->BlockGameObject();
    // Catching a pointer takes a graphic that accepts raycasts and a canvas group that does not
    // switch them off, so both are checked along with the active state.
    const auto* target = block->GetComponent<engine::Graphic>();
    ASSERT_NE(target, nullptr);
    EXPECT_TRUE(target->RaycastTarget());
    ASSERT_NE(block->GetComponent<engine::CanvasGroup>(), nullptr);
    form->EnableBlock(true);
    EXPECT_TRUE(block->ActiveInHierarchy());
    EXPECT_TRUE(engine::CanvasGroup::EffectiveBlocksRaycasts(*block));
    form->EnableBlock(false);
    EXPECT_FALSE(block->ActiveInHierarchy());
}

TEST_F(BlackFormTest, ShowAndHideAtOnce) {
    // The alpha is set to 0 first, so the 1 checked below can only come from the show call.
    image->SetColor(engine::Color(0.0f, 0.0f, 0.0f, 0.0f));
    form->ShowBlackMask(0.0f);
    EXPECT_TRUE(image->Enabled());
    EXPECT_EQ(image->Color(), engine::Color(0.0f, 0.0f, 0.0f, 1.0f));
    form->HideBlackMask(0.0f);
    EXPECT_FALSE(image->Enabled());
}

TEST_F(BlackFormTest, HideWithADurationFadesFirstAndDisablesAtTheEnd) {
    form->ShowBlackMask(0.0f);
    form->HideBlackMask(0.5f);
    // 15 frames are 0.25 s, the middle of the fade. With the next 20 it is 35/60 = 0.58 s, past
    // the end, and only then may the image be disabled.
    RunFrames(15);
    EXPECT_TRUE(image->Enabled());
    EXPECT_GT(image->Color().a, 0.0f);
    EXPECT_LT(image->Color().a, 1.0f);
    RunFrames(20);
    EXPECT_FALSE(image->Enabled());
    EXPECT_FLOAT_EQ(image->Color().a, 0.0f);
}

TEST_F(BlackFormTest, ShowWithADurationStopsARunningFade) {
    form->ShowBlackMask(0.0f);
    form->HideBlackMask(0.5f);
    RunFrames(10);
    form->ShowBlackMask(0.5f);
    // The hide started 10 frames before the show and would have ended at its frame 30. Running 40
    // more frames passes that point as well as the end of the new fade.
    RunFrames(40);
    // The hide's end would have disabled the image.
    EXPECT_TRUE(image->Enabled());
    EXPECT_FLOAT_EQ(image->Color().a, 1.0f);
}

TEST_F(BlackFormTest, AnInstantShowStopsAFadeOut) {
    form->ShowBlackMask(0.0f);
    form->HideBlackMask(0.5f);
    RunFrames(10);
    form->ShowBlackMask(0.0f);
    // An instant show has no fade of its own to replace the old one, so it must stop the hide
    // explicitly. Otherwise the alpha would go on falling and the image would be switched off.
    RunFrames(40);
    EXPECT_TRUE(image->Enabled());
    EXPECT_FLOAT_EQ(image->Color().a, 1.0f);
}

}  // namespace
}  // namespace game::testing
