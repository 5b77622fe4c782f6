/*
 * Drives the car indicator screen inside the shipped game: markers over the other cars, the focus
 * marker on the nearest enemy, and the race clock. A test loads a level, swaps its flow for an
 * idle node, then moves cars by hand and steps frames until a change is due. A frame counts as
 * 1/60 s, and many frame counts are chosen to fall just before or just after the end of a
 * duration. The time scale and the level lookup are static state, which the fixture restores after
 * each test. The last suite puts the real chase node back to check how it controls the screen.
 */
#include "game/ui/forms/CarIndicatorForm.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/event/EventComponent.h"
#include "game/camera/LevelCameraEntity.h"
#include "game/camera/LevelCameraSystem.h"
#include "game/car/CarBaseEntity.h"
#include "game/car/LevelCarSystem.h"
#include "game/car/PlayerCarEntity.h"
#include "game/car/enemy/EnemyCarEntity.h"
#include "game/car/enemy/EnemyCarHealth.h"
#include "game/car/racing/RacingNpcCarEntity.h"
#include "game/events/PlayerCarCollideEvents.h"
#include "game/events/PlayerTouchEvents.h"
#include "game/level/ChaseLevelRacingNode.h"
#include "game/level/LoadNextLevelNode.h"
#include "game/level/NormalLevelRacingNode.h"
#include "game/level/UnloadNormalLevelNode.h"
#include "game/ui/forms/FocusIndicator.h"
#include "game/ui/forms/Indicator.h"
#include "tests/game/ShippedGameFixture.h"

namespace game {
namespace {

using ::testing::Each;

// Level 1 (a chase with three enemy cars) or level 2 (a race against opponents) of the shipped
// game, loaded and held still: a node that does nothing stands in for the level's flow, so the
// test moves the cars where it wants them.
class CarIndicatorFormTest : public testing::ShippedGameFixture {
protected:
    void SetUp() override {
        ShippedGameFixture::SetUp();
        installedLookup = CarIndicatorForm::InstalledLevelLookup();
    }
    void TearDown() override {
        // Both settings are static and would carry over into the next test, so they are restored
        // before the base class takes the game down.
        CarIndicatorForm::InstallLevelLookup(installedLookup);
        engine::Time::SetTimeScale(1.0f);
        ShippedGameFixture::TearDown();
    }

    void HoldTheLevel() {
        GameProcedure::Current()->EnterNodeForTests(std::make_unique<ProcedureNodeBase>());
    }

    CarIndicatorForm* LoadLevelOne() {
        // These loaders return a value, so the fatal ASSERT macros cannot be used in them. They
        // record a failure and go on, and each caller asserts that the form is not null.
        EXPECT_TRUE(RunUntilTutorial(1200));
        HoldTheLevel();
        return OpenForm();
    }
    CarIndicatorForm* LoadLevelTwo() {
        EXPECT_TRUE(RunUntilTutorial(1200));
        // Level two is reached through the game's own sequence: unloading level one leads to the
        // node that loads the next level. The loop waits up to 60 frames for that node, so the
        // second wait for the tutorial belongs to the new level.
        GameProcedure::Current()->EnterNodeForTests(std::make_unique<UnloadNormalLevelNode>());
        for (int i = 0; i < 60; ++i) {
            RunFrame();
            const ProcedureNodeBase* node = GameProcedure::RunningNode();
            // The null check must come first, because typeid on a dereferenced null pointer
            // throws. The comparison is for the exact class, so a derived node would not end the
            // loop.
            if (node != nullptr && typeid(*node) == typeid(LoadNextLevelNode)) {
                break;
            }
        }
        EXPECT_TRUE(RunUntilTutorial(1200));
        HoldTheLevel();
        return OpenForm();
    }
    // Fetches the screen that the level has already opened. It opens nothing itself.
    static CarIndicatorForm* OpenForm() {
        auto* form = UIUtility::GetForm<CarIndicatorForm>(UIFormType::CarIndicatorForm());
        EXPECT_NE(form, nullptr);
        return form;
    }

    void RunFrames(int count) {
        for (int i = 0; i < count; ++i) {
            RunFrame();
        }
    }
    static PlayerCarEntity* Player() { return LevelCarSystem::Get()->PlayerCar(); }
    static float Z(const CarBaseEntity* car) { return car->CachedTransform()->Position().z; }
    // Changes z only, so the car stays in its lane and at its height.
    static void MoveTo(CarBaseEntity* car, float z) {
        engine::Vector3 position = car->CachedTransform()->Position();
        position.z = z;
        car->CachedTransform()->SetPosition(position);
    }
    // The player goes to where distanceAhead is the car's lead.
    static void PlaceAhead(CarBaseEntity* car, float distanceAhead) {
        // The player is moved and the car stays put. With the car at z = 100 and a lead of 30, the
        // player goes to 70.
        MoveTo(Player(), Z(car) - distanceAhead);
    }
    static float Alpha(const engine::Graphic* graphic) { return graphic->Color().a; }
    // The component is read back from the car by its unique id, so a null result tells the test
    // that it was not added.
    static EnemyCarHealth* GiveHealth(CarBaseEntity* car) {
        car->AddComponent(new EnemyCarHealth());
        return car->GetComponent<EnemyCarHealth>(EnemyCarHealth::UniqueId());
    }
    // Sends the collision event straight to the car's components, so a hit needs no physical
    // contact and no frame.
    static void Ram(CarBaseEntity* car) {
        car->FireComponentInnerEvent(
            nullptr, OnCollideByPlayerCarInnerEventArgs::Create(Player(), engine::Vector3(0.0f)));
    }

    CarIndicatorForm::LevelLookup installedLookup;
};

TEST_F(CarIndicatorFormTest, EveryEnemyCarGetsAMarkerThatFollowsItAboveItsScreenPoint) {
    CarIndicatorForm* form = LoadLevelOne();
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(form->CreatedIndicators().size(), 3u);
    EXPECT_FALSE(form->IndicatorTemplate()->GetGameObject().ActiveSelf()) << "the template hides";
    EXPECT_FALSE(form->GetFocusIndicator()->GetGameObject().ActiveSelf());
    for (std::size_t i = 0; i < 3; ++i) {
        const Indicator* indicator = form->CreatedIndicators()[i];
        EXPECT_EQ(indicator->TargetCar(), form->CurrentIndicateCars()[i]);
        EXPECT_NE(indicator, form->IndicatorTemplate());
        EXPECT_TRUE(indicator->GetGameObject().ActiveInHierarchy());
        EXPECT_EQ(indicator->GetTransform().Parent(),
                  form->IndicatorTemplate()->GetTransform().Parent());
        EXPECT_FALSE(indicator->OnlyShowArrow());
        // A copy whose references still pointed at the template would move the template's parts.
        // The parent check proves that the root belongs to this very copy.
        EXPECT_EQ(indicator->RootTransform()->GetTransform().Parent(), &indicator->GetTransform())
            << "the copy's references point into the copy";
    }

    CarBaseEntity* car = form->CurrentIndicateCars()[1];
    PlaceAhead(car, 60.0f);
    // One and a half seconds let the view settle after the player's jump, before marker and car
    // are compared on screen.
    RunFrames(90);
    const engine::Camera* camera = LevelCameraSystem::Get()->CurrentCamera()->Camera();
    const Indicator* indicator = form->CreatedIndicators()[1];
    const engine::Vector3 screen = camera->WorldToScreenPoint(car->CachedTransform()->Position());
    // The offset is kept in canvas units and has to be scaled to screen pixels: 50 units at a
    // scale factor of 2 would be 100 pixels.
    const float up = indicator->UpDistance() * form->Canvas()->ScaleFactor();
    const engine::Vector2 marker = indicator->RootTransform()->ScreenRect().Center();
    EXPECT_NEAR(marker.x, screen.x, 1.0f);
    EXPECT_NEAR(marker.y, screen.y + up, 1.0f);

    // Behind the camera a car has no place on screen; its marker waits hidden.
    MoveTo(car, Z(Player()) - 60.0f);
    RunFrames(2);
    // Only the root below the indicator is switched off here, and the marker must come back by
    // itself once the car is in front again.
    EXPECT_FALSE(indicator->RootTransform()->GetGameObject().ActiveSelf());
    MoveTo(car, Z(Player()) + 60.0f);
    RunFrames(2);
    EXPECT_TRUE(indicator->RootTransform()->GetGameObject().ActiveSelf());
}

TEST_F(CarIndicatorFormTest, TheBarReplacesTheArrowAtThirtyUnitsAheadAndStays) {
    CarIndicatorForm* form = LoadLevelOne();
    ASSERT_NE(form, nullptr);
    Indicator* indicator = form->CreatedIndicators()[0];
    CarBaseEntity* car = indicator->TargetCar();

    // 31 is just outside the limit. The later step to exactly 30 shows that the limit itself
    // already counts as near.
    PlaceAhead(car, 31.0f);
    RunFrames(90);
    EXPECT_FALSE(indicator->IsHpBarShowing());
    EXPECT_EQ(Alpha(indicator->ArrowImage()), 1.0f);
    EXPECT_EQ(indicator->ArrowImage()->Color().r, 1.0f) << "a white arrow";
    EXPECT_EQ(indicator->HpBarRootCanvasGroup()->Alpha(), 0.0f);

    PlaceAhead(car, 30.0f);
    RunFrame();
    EXPECT_TRUE(indicator->IsHpBarShowing());
    // A one-second cross-fade of game time.
    RunFrames(30);
    EXPECT_GT(Alpha(indicator->ArrowImage()), 0.0f);
    EXPECT_LT(indicator->HpBarRootCanvasGroup()->Alpha(), 1.0f);
    RunFrames(32);
    EXPECT_EQ(Alpha(indicator->ArrowImage()), 0.0f);
    EXPECT_EQ(indicator->HpBarRootCanvasGroup()->Alpha(), 1.0f);

    // The car is far beyond the limit again, and 90 frames would be enough for a fade back if
    // there were one.
    PlaceAhead(car, 120.0f);
    RunFrames(90);
    EXPECT_TRUE(indicator->IsHpBarShowing()) << "the bar stays once shown";
    EXPECT_EQ(indicator->HpBarRootCanvasGroup()->Alpha(), 1.0f);
    EXPECT_EQ(Alpha(indicator->ArrowImage()), 0.0f);
}

TEST_F(CarIndicatorFormTest, RacingOpponentsOnlyEverShowAnArrow) {
    CarIndicatorForm* form = LoadLevelTwo();
    ASSERT_NE(form, nullptr);
    ASSERT_FALSE(form->CreatedIndicators().empty());
    for (Indicator* indicator : form->CreatedIndicators()) {
        ASSERT_NE(dynamic_cast<RacingNpcCarEntity*>(indicator->TargetCar()), nullptr);
        EXPECT_TRUE(indicator->OnlyShowArrow());
        EXPECT_FALSE(indicator->HpBarImage()->Enabled());
        EXPECT_TRUE(indicator->ArrowImage()->Enabled());
    }
    Indicator* indicator = form->CreatedIndicators()[0];
    // 5 is well inside the distance at which an enemy's marker changes to the bar, so distance
    // alone must not bring up the bar for an opponent.
    PlaceAhead(indicator->TargetCar(), 5.0f);
    RunFrames(90);
    EXPECT_FALSE(indicator->IsHpBarShowing());
    EXPECT_EQ(Alpha(indicator->ArrowImage()), 1.0f);
    EXPECT_EQ(indicator->HpBarRootCanvasGroup()->Alpha(), 0.0f);
    // A race has no enemy to focus.
    form->FocusOnNearestEnemyCar();
    EXPECT_FALSE(form->GetFocusIndicator()->GetGameObject().ActiveSelf());
}

TEST_F(CarIndicatorFormTest, TheBarFollowsTheHealthAndACrashedCarLosesItsMarker) {
    CarIndicatorForm* form = LoadLevelOne();
    ASSERT_NE(form, nullptr);
    Indicator* indicator = form->CreatedIndicators()[2];
    CarBaseEntity* car = indicator->TargetCar();
    // At 10 units the bar is the part being shown, and it is the bar that the hits below must
    // move.
    PlaceAhead(car, 10.0f);
    EnemyCarHealth* health = GiveHealth(car);
    ASSERT_NE(health, nullptr);
    RunFrames(2);

    Ram(car);
    const float afterOneRam = health->HealthPercent();
    ASSERT_GT(afterOneRam, 0.0f);
    ASSERT_LT(afterOneRam, 1.0f);
    RunFrame();
    // The target percentage changes at once, while the fill moves towards it. After one frame the
    // fill is still above the target; after 32 frames, 0.53 s, it must have arrived.
    EXPECT_FLOAT_EQ(indicator->CurrentHpBarPercent(), afterOneRam);
    EXPECT_GT(indicator->HpBarImage()->FillAmount(), afterOneRam) << "it moves there in 0.5 s";
    RunFrames(31);
    EXPECT_FLOAT_EQ(indicator->HpBarImage()->FillAmount(), afterOneRam);

    // Hits are repeated until the health is used up, so the test does not depend on the damage of
    // a single one.
    while (health->Health() > 0.0f) {
        Ram(car);
    }
    RunFrame();
    EXPECT_FALSE(indicator->GetGameObject().ActiveSelf());
    EXPECT_EQ(form->CreatedIndicators().size(), 3u) << "markers go only when the screen closes";
}

TEST_F(CarIndicatorFormTest, AfterACrashTheFocusJumpsToTheNearestEnemyAndFadesAfterTwoSeconds) {
    CarIndicatorForm* form = LoadLevelOne();
    ASSERT_NE(form, nullptr);
    const std::vector<CarBaseEntity*> cars = form->CurrentIndicateCars();
    // The position is read once, so the three offsets share one origin. The signed leads are 40,
    // -8 and 6; the smallest is -8, although 6 is the shorter distance along z.
    const float playerZ = Z(Player());
    // The second is behind the player, which makes it nearer than the third ahead.
    MoveTo(cars[0], playerZ + 40.0f);
    MoveTo(cars[1], playerZ - 8.0f);
    MoveTo(cars[2], playerZ + 6.0f);
    FocusIndicator* focus = form->GetFocusIndicator();

    form->FocusOnNearestEnemyCar();
    EXPECT_TRUE(focus->GetGameObject().ActiveSelf());
    EXPECT_EQ(focus->FocusedCar(), cars[1]);

    EnemyCarHealth* health = GiveHealth(cars[1]);
    while (health->Health() > 0.0f) {
        Ram(cars[1]);
    }
    // The change of target happens during an update, so a frame has to pass after the crash. The
    // marker then moves on to the next car without starting to fade.
    RunFrame();
    EXPECT_EQ(focus->FocusedCar(), cars[2]) << "a crashed car is no longer a target";
    EXPECT_FALSE(focus->IsFadingOut());
    RunFrames(2);
    const engine::Camera* camera = LevelCameraSystem::Get()->CurrentCamera()->Camera();
    const engine::Vector3 body =
        camera->WorldToScreenPoint(cars[2]->BodyVolumeTransform()->Position());
    const engine::Vector2 marker = focus->RootTransform()->ScreenRect().Center();
    EXPECT_NEAR(marker.x, body.x, 2.0f);
    EXPECT_NEAR(marker.y, body.y, 2.0f);

    // Game time: at half speed the two seconds take four.
    engine::Time::SetTimeScale(0.5f);
    const float startTimer = focus->ShowingTimer();
    // Each frame adds 0.5/60 = 0.0083 s of game time. The loop runs while one more step still ends
    // before the full duration, so the fade must not have begun in any of its frames. Two more
    // frames then carry the timer past the end.
    while (focus->ShowingTimer() + 0.5f / 60.0f < focus->FocusDuration()) {
        RunFrame();
        ASSERT_FALSE(focus->IsFadingOut()) << focus->ShowingTimer();
    }
    // Guards against a loop that hardly ran: nearly the whole two seconds must have been counted
    // at half speed.
    EXPECT_GT(focus->ShowingTimer() - startTimer, 1.9f);
    RunFrames(2);
    EXPECT_TRUE(focus->IsFadingOut());
    EXPECT_TRUE(focus->GetGameObject().ActiveSelf()) << "still fading";
    // At half speed 62 frames are about 0.52 s of game time. The object is deactivated only when
    // the fade has ended.
    RunFrames(62);
    EXPECT_FALSE(focus->GetGameObject().ActiveSelf());

    // The last crashes: nothing is left to focus.
    for (CarBaseEntity* car : {cars[0], cars[2]}) {
        EnemyCarHealth* h = GiveHealth(car);
        while (h->Health() > 0.0f) {
            Ram(car);
        }
    }
    RunFrame();
    EXPECT_FALSE(focus->GetGameObject().ActiveSelf());
    EXPECT_EQ(focus->FocusedCar(), nullptr);
}

TEST(CarIndicatorFormClock, TheRaceTimeReadsMinutesAndSeconds) {
    struct Case {
        float seconds;
        const char* text;
    };
    // Fractions are cut off, not rounded, so 5.9 reads 00:05. 65.5 splits into one minute and five
    // seconds, and a negative time is shown as zero.
    for (const Case& c : {Case{0.0f, "00:00"}, Case{5.9f, "00:05"}, Case{65.5f, "01:05"},
                          Case{600.0f, "10:00"}, Case{-1.0f, "00:00"}}) {
        EXPECT_EQ(CarIndicatorForm::FormatRaceTime(c.seconds), c.text) << c.seconds;
    }
}

// It lives at namespace scope so that the lambda installed below can read it without a capture.
// The test sets the race time by assigning to it between frames.
float clockSeconds = 0.0f;

TEST_F(CarIndicatorFormTest, TheClockRefreshesEveryFifthOfARealSecondAndResetsOnClose) {
    CarIndicatorForm* form = LoadLevelOne();
    ASSERT_NE(form, nullptr);
    // Only the time source is replaced. The lookup for the current cars is carried over from the
    // installed one, so the markers keep working.
    CarIndicatorForm::InstallLevelLookup(
        CarIndicatorLevelLookup{installedLookup.currentCars, [] { return clockSeconds; }});
    engine::Text* text = form->RaceTimeText();
    EXPECT_EQ(text->GetText(), "00:00");
    EXPECT_FALSE(text->GetGameObject().ActiveInHierarchy()) << "hidden until the race starts";
    // Slow motion does not slow the clock's refresh.
    engine::Time::SetTimeScale(0.1f);
    clockSeconds = 61.0f;
    form->StartRaceTimeCount();
    EXPECT_TRUE(text->GetGameObject().ActiveInHierarchy());
    EXPECT_EQ(text->GetText(), "01:01") << "the first write is at once";
    clockSeconds = 62.0f;
    // 11 frames are 0.183 s, just short of the 0.2 s interval, and two more make 0.217 s. At a
    // time scale of 0.1 these 13 frames are only about 0.02 s of game time, so a refresh bound to
    // game time would still show 01:01.
    RunFrames(11);
    EXPECT_EQ(text->GetText(), "01:01") << "0.18 s later";
    RunFrames(2);
    EXPECT_EQ(text->GetText(), "01:02") << "0.22 s later";

    UIUtility::CloseForm(UIFormType::CarIndicatorForm());
    RunFrame();
    // The form and its text are read after the close, so the object has to survive it. Clock and
    // markers are reset for the next opening.
    EXPECT_EQ(text->GetText(), "00:00");
    EXPECT_FALSE(form->IsRaceTimeCounting());
    EXPECT_TRUE(form->CreatedIndicators().empty());
}

// The racing nodes drive the screen when it is open and leave it alone when it is not.
class CarIndicatorFormRacingTest : public CarIndicatorFormTest,
                                   public ::testing::WithParamInterface<bool> {};

TEST_P(CarIndicatorFormRacingTest, TheChaseFocusesAtItsStartAndTheFirstTouchStartsTheClock) {
    const bool open = GetParam();
    // The level opens the screen in both variants, and the closed variant shuts it again. The
    // pointer is kept, because the checks below read the form even when it is closed.
    CarIndicatorForm* form = LoadLevelOne();
    ASSERT_NE(form, nullptr);
    if (!open) {
        UIUtility::CloseForm(UIFormType::CarIndicatorForm());
        RunFrame();
    }
    // The real racing node takes the place of the idle one. Its start must set the focus only on
    // an open screen.
    GameProcedure::Current()->EnterNodeForTests(std::make_unique<ChaseLevelRacingNode>());
    EXPECT_EQ(form->GetFocusIndicator()->GetGameObject().ActiveSelf(), open);
    Framework::EventComponent()->Fire(
        this, OnPlayerTouchDownEventArgs::Create(nullptr, engine::Vector2(1080.0f, 1920.0f)));
    // The event is given a frame to reach its listeners before the clock is checked.
    RunFrame();
    EXPECT_EQ(form->IsRaceTimeCounting(), open);
    // The text is the same in both variants: an open clock has only just started, and a closed one
    // was reset.
    EXPECT_EQ(form->RaceTimeText()->GetText(), "00:00");
    // With the screen closed the node must still be running afterwards. The null check protects
    // the typeid below, which throws on a null pointer.
    ASSERT_NE(GameProcedure::RunningNode(), nullptr);
    EXPECT_EQ(typeid(*GameProcedure::RunningNode()), typeid(ChaseLevelRacingNode));
}

// Bool() runs the test with false and with true, and the lambda names these runs Closed and Open
// instead of numbering them.
INSTANTIATE_TEST_SUITE_P(Screen, CarIndicatorFormRacingTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Open" : "Closed";
                         });

}  // namespace
}  // namespace game
