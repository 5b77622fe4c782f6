/*
 * Checks the steering hint: where its car icon is placed and how it fades away. Some tests first
 * build a small level by hand, with a UI camera, a main camera and a player car registered with
 * the car system, so that the form has a car to project onto the screen; others open it with no
 * level at all. The fade tests rely on the form instance being reused from one opening to the
 * next, which means that state left over from an earlier opening would show up in the later one.
 */
#include "game/ui/forms/ControlTutorialForm.h"

#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/camera/GameMainCamera.h"
#include "game/camera/UICamera.h"
#include "game/car/LevelCarSystem.h"
#include "game/car/PlayerCarEntity.h"
#include "tests/game/ui/forms/PopupTestSupport.h"

namespace game::testing {
namespace {

class ControlTutorialFormTest : public PopupFixture {
protected:
    void SetUp() override {
        PopupFixture::SetUp();
        cars = SystemBase::New<LevelCarSystem>();
    }
    // The time scale is global to the engine, so a slowed clock would carry over into the tests
    // that run afterwards.
    void TearDown() override {
        // The stand-in car was never shown through the entity manager, so nothing hides it.
        cars->SetPlayerCarForTests(nullptr);
        engine::Time::SetTimeScale(1.0f);
        PopupFixture::TearDown();
    }

    // A level's cameras and its player car at position.
    engine::Camera* StandInLevel(const engine::Vector3& position) {
        engine::GameObject* ui = engine::GameObject::Create("UICamera");
        ui->AddComponent<engine::Camera>();
        ui->AddComponent<UICamera>();
        engine::GameObject* main = engine::GameObject::Create("MainCamera");
        main->GetTransform().SetPosition(engine::Vector3(0.0f, 6.0f, -8.0f));
        main->GetTransform().LookAt(engine::Vector3(0.0f, 0.0f, 6.0f));
        engine::Camera* camera = main->AddComponent<engine::Camera>();
        main->AddComponent<GameMainCamera>();
        engine::GameObject* car = engine::GameObject::Create("PlayerCar");
        car->GetTransform().SetPosition(position);
        // Registers the car directly with the car system, without the entity manager; TearDown has
        // to take it out again.
        cars->SetPlayerCarForTests(car->AddComponent<PlayerCarEntity>());
        return camera;
    }

    // A fatal gtest assertion can't be used in a function that returns a value, so failures are
    // only recorded here. The result may be null, and callers must assert on it before use.
    ControlTutorialForm* OpenHint() {
        ControlTutorialForm* form = Open<ControlTutorialForm>(UIFormType::ControlTutorialForm());
        EXPECT_NE(form, nullptr);
        if (form != nullptr) {
            EXPECT_NE(form->RootCanvasGroup(), nullptr);
            EXPECT_NE(form->CarIcon(), nullptr);
        }
        return form;
    }

    // Created in SetUp for each test; it holds no player car until StandInLevel registers one.
    LevelCarSystem* cars = nullptr;
};

TEST_F(ControlTutorialFormTest, TheIconSitsWhereThePlayersCarShows) {
    const engine::Camera* camera = StandInLevel(engine::Vector3(0.0f));
    engine::Transform& car = cars->PlayerCar()->GetTransform();
    // The second open finds the car of another level elsewhere: the instance is reused.
    for (const engine::Vector3 position :
         {engine::Vector3(0.0f), engine::Vector3(1.5f, 0.0f, 3.0f)}) {
        SCOPED_TRACE(position.x);
        car.SetPosition(position);
        ControlTutorialForm* form = OpenHint();
        ASSERT_NE(form, nullptr);
        // The expected place is computed with the level's own camera, so the test holds for both
        // car positions without fixed pixel numbers. Half a pixel is allowed for rounding.
        const engine::Vector3 expected = camera->WorldToScreenPoint(position);
        const engine::Vector2 icon = form->CarIcon()->ScreenRect().Center();
        EXPECT_NEAR(icon.x, expected.x, 0.5f);
        EXPECT_NEAR(icon.y, expected.y, 0.5f);
        // Below the middle of the screen, where a chase camera shows its car.
        EXPECT_LT(icon.y, 960.0f);
        // Closing and running a frame finishes this opening, so the next pass has to place the
        // icon anew for the moved car.
        UIUtility::CloseForm(UIFormType::ControlTutorialForm());
        RunFrame();
    }
}

TEST_F(ControlTutorialFormTest, WithoutALevelTheIconKeepsItsLayoutPlace) {
    ControlTutorialForm* form = OpenHint();
    ASSERT_NE(form, nullptr);
    // With no car to follow, the icon must stay at the anchored position that its layout gives it.
    EXPECT_EQ(form->CarIcon()->AnchoredPosition(), engine::Vector2(0.0f, -520.0f));
    EXPECT_EQ(form->Form()->GetUIGroup()->Name(), "3");
    EXPECT_FLOAT_EQ(form->CloseFadeOutDuration(), 0.5f);
}

TEST_F(ControlTutorialFormTest, CloseAnimationFadesOutOnGameTimeThenCloses) {
    ControlTutorialForm* form = OpenHint();
    ASSERT_NE(form, nullptr);
    EXPECT_FLOAT_EQ(form->RootCanvasGroup()->Alpha(), 1.0f);
    engine::Time::SetTimeScale(0.5f);
    form->CloseAnimation();
    // 0.6 real seconds are 0.3 game seconds of the half-second fade.
    RunFrames(36);
    // At this point 0.3 of the fade's 0.5 game seconds are gone. A fade on real time would have
    // ended after 30 frames, and the form would already be closed.
    EXPECT_TRUE(UIUtility::IsFormOpened(UIFormType::ControlTutorialForm()));
    EXPECT_GT(form->RootCanvasGroup()->Alpha(), 0.0f);
    EXPECT_LT(form->RootCanvasGroup()->Alpha(), 1.0f);
    // Leaves only what the end of the fade causes. The next 30 frames add 0.25 game seconds, 0.55
    // in all, so the fade ends within them and must close the form exactly once.
    events.clear();
    RunFrames(30);
    EXPECT_FALSE(UIUtility::IsFormOpened(UIFormType::ControlTutorialForm()));
    EXPECT_EQ(events, std::vector<std::string>{Closed(UIFormType::ControlTutorialForm())});
}

TEST_F(ControlTutorialFormTest, OpeningAgainStopsTheFadeAndShowsTheHintWhole) {
    ControlTutorialForm* form = OpenHint();
    ASSERT_NE(form, nullptr);
    form->CloseAnimation();
    // Ten frames are about 0.17 s of the 0.5 s fade, so the form is closed while it is partly
    // transparent and its closing is still pending.
    RunFrames(10);
    // The level is left while the hint fades; the next level opens it again.
    UIUtility::CloseForm(UIFormType::ControlTutorialForm());
    ControlTutorialForm* again = OpenHint();
    // The same instance has to come back; with a fresh one, the alpha check would say nothing
    // about leftovers.
    ASSERT_EQ(again, form);
    EXPECT_FLOAT_EQ(again->RootCanvasGroup()->Alpha(), 1.0f);
    // One second is twice the length of the fade. Had the old one survived the reopening, it would
    // have dimmed the hint and closed it by now.
    RunFrames(60);
    EXPECT_TRUE(UIUtility::IsFormOpened(UIFormType::ControlTutorialForm()));
    EXPECT_FLOAT_EQ(again->RootCanvasGroup()->Alpha(), 1.0f);
}

}  // namespace
}  // namespace game::testing
