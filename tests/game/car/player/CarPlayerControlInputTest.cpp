/*
 * Feeds hand-made pointer records to the player's steering input and checks the sideways target it
 * produces. Touch events decide which finger steers, but the shift is worked out when the car's
 * frame runs: the finger's movement since the last sample, divided by the panel width and
 * multiplied by kSideMoveDistance, is added to the target. The input goes on reading the record it
 * was given, so a test can move a finger without sending another drag and the next frame still
 * sees it. Because the target accumulates, tests with several steps keep a running sum.
 */
#include "game/car/player/CarPlayerControlInput.h"

#include <gtest/gtest.h>

#include "engine/core/Screen.h"
#include "tests/game/car/player/PlayerControlTestSupport.h"

namespace game::car_test {
namespace {

class CarPlayerControlInputTest : public PlayerControlTest {
protected:
    void SetUp() override {
        PlayerControlTest::SetUp();
        car = MakeShownPlayerCar();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs with a
        // null car.
        ASSERT_NE(car, nullptr);
        input = new CarPlayerControlInput();
        car->AddComponent(input);
    }

    float Target() const { return input->ControlPositionX(); }

    PlayerCarEntity* car = nullptr;
    CarPlayerControlInput* input = nullptr;
};

TEST_F(CarPlayerControlInputTest, ADragShiftsTheTargetByItsShareOfThePanelWidth) {
    struct Case {
        const char* name;
        float panelWidth;
        float dx, dy;
        float dt;
        float expectedShift;
    };
    // The shift is dx / panelWidth * kSideMoveDistance. For the narrow panel that is 540 / 270 = 2
    // times the distance; a width of zero gives no shift at all instead of a division by zero.
    const Case cases[] = {
        {"the full width to the right", 540.0f, 540.0f, 0.0f, 0.1f, kSideMoveDistance},
        {"half the width to the left", 540.0f, -270.0f, 0.0f, 0.1f, -kSideMoveDistance / 2.0f},
        {"the frame time does not enter", 540.0f, 540.0f, 0.0f, 0.01f, kSideMoveDistance},
        {"vertical movement does not steer", 540.0f, 0.0f, 150.0f, 0.1f, 0.0f},
        // Pixels over layout units as they are: a panel laid out at half the screen's pixels
        // steers twice as far per pixel.
        {"a panel of 270 layout units", 270.0f, 540.0f, 0.0f, 0.1f, 2.0f * kSideMoveDistance},
        {"a panel without width", 0.0f, 540.0f, 0.0f, 0.1f, 0.0f},
    };
    // A screen twice as wide as the panel's layout: its size must not matter.
    engine::Screen::SetSize(1080, 1920);
    // Declared outside the loop because all cases steer the same input, whose target is not reset
    // between them.
    float target = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const engine::Vector2 panel(c.panelWidth, 400.0f);
        engine::PointerEventData finger = Finger(1, 100.0f);
        Down(finger, panel);
        finger.position += engine::Vector2(c.dx, c.dy);
        Drag(finger, panel);
        Frame(*car, c.dt);
        target += c.expectedShift;
        EXPECT_NEAR(Target(), target, 1e-4f);
        // The drag delta stays in raw pixels on both axes, even where the vertical part or a panel
        // without width adds nothing to the target.
        EXPECT_EQ(input->DragDelta(), engine::Vector2(c.dx, c.dy));
        Up(finger, panel);
    }
}

TEST_F(CarPlayerControlInputTest, OnlyTheNetMovementBetweenTwoFramesCounts) {
    engine::PointerEventData finger = Finger(1, 100.0f);
    Down(finger);
    for (float x : {400.0f, 20.0f, 370.0f, 235.0f}) {
        finger.position.x = x;
        Drag(finger);
    }
    // Only the last position, 235, is there when the frame samples it: 235 - 100 = 135 pixels, a
    // quarter of the 540 wide panel. The swings to 400 and 20 leave no trace.
    Frame(*car);
    EXPECT_NEAR(Target(), 135.0f / 540.0f * kSideMoveDistance, 1e-4f);
    EXPECT_EQ(input->DragDelta().x, 135.0f);

    // No movement since, no shift.
    Frame(*car);
    EXPECT_NEAR(Target(), 135.0f / 540.0f * kSideMoveDistance, 1e-4f);
    EXPECT_EQ(input->DragDelta().x, 0.0f);
}

TEST_F(CarPlayerControlInputTest, MovementDuringAPauseLandsInFullAfterIt) {
    struct Case {
        const char* name;
        float pause;
        float firstDt;
    };
    // The first case pauses for 0.25 s, so frames of 0.1 s leave it paused at 0.1 and 0.2 and free
    // at 0.3. The second sets no pause but runs frames of zero length.
    const Case cases[] = {
        {"control paused by a collision", 0.25f, 0.1f},
        {"game paused", 0.0f, 0.0f},
    };
    float target = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::PointerEventData finger = Finger(1, 100.0f);
        Down(finger);
        input->PauseControl(c.pause);
        finger.position.x = 208.0f;
        Drag(finger);
        Frame(*car, c.firstDt);
        EXPECT_EQ(Target(), target);

        finger.position.x = 262.0f;
        Drag(finger);
        Frame(*car, c.firstDt);
        EXPECT_EQ(Target(), target) << "still paused";

        // The pause is over (0.25 s have gone) or the game runs again.
        Frame(*car, 0.1f);
        // 262 - 100 = 162 pixels, so both moves made during the pause count. The paused frames
        // must not take a new sample, or this movement would be lost.
        target += 162.0f / 540.0f * kSideMoveDistance;
        EXPECT_NEAR(Target(), target, 1e-4f);
        Up(finger);
    }
}

TEST_F(CarPlayerControlInputTest, LiftingTheFingerStopsSteeringAndKeepsTheTarget) {
    engine::PointerEventData finger = Finger(1, 100.0f);
    Down(finger);
    finger.position.x = 154.0f;
    Drag(finger);
    Frame(*car);
    const float target = 54.0f / 540.0f * kSideMoveDistance;
    ASSERT_NEAR(Target(), target, 1e-4f);

    Up(finger);
    finger.position.x = 500.0f;  // the record still moves, as the event system reuses it
    Frame(*car);
    EXPECT_NEAR(Target(), target, 1e-4f);
    // Lifting the finger does not clear the delta: it keeps the 54 pixels of the last sampled
    // frame, although the target no longer moves.
    EXPECT_EQ(input->DragDelta().x, 54.0f);
}

TEST_F(CarPlayerControlInputTest, ASecondFingerTakesOverOnlyByDragging) {
    engine::PointerEventData first = Finger(1, 100.0f);
    engine::PointerEventData second = Finger(2, 400.0f);
    Down(first);
    Down(second);  // ignored: the first finger steers

    // Moved without a drag event, so it has no effect until the second finger's drag makes it the
    // steering one.
    second.position.x = 460.0f;
    first.position.x = 127.0f;
    Drag(first);
    Frame(*car);
    float target = 27.0f / 540.0f * kSideMoveDistance;
    EXPECT_NEAR(Target(), target, 1e-4f);

    // The second finger's drag takes over; its first sample is measured from where the first
    // finger was last sampled.
    Drag(second);
    // Moves the finger that has just lost control, to show that its record is no longer read.
    first.position.x = 0.0f;
    Frame(*car);
    // 460 - 127 = 333 pixels in one frame: the last sample is carried over from finger to finger
    // and not reset to the new finger's position.
    target += (460.0f - 127.0f) / 540.0f * kSideMoveDistance;
    EXPECT_NEAR(Target(), target, 1e-4f);

    // The first finger's release no longer matters.
    Up(first);
    second.position.x = 487.0f;
    Frame(*car);
    target += 27.0f / 540.0f * kSideMoveDistance;
    EXPECT_NEAR(Target(), target, 1e-4f);
}

TEST_F(CarPlayerControlInputTest, ReleasingTheSteeringFingerEndsSteeringWhileAnotherIsDown) {
    engine::PointerEventData first = Finger(1, 100.0f);
    engine::PointerEventData second = Finger(2, 400.0f);
    Down(first);
    Down(second);
    Up(first);

    // No finger steers after the release, so this movement is not counted, neither now nor later:
    // the next drag starts at 454.
    second.position.x = 454.0f;
    Frame(*car);
    EXPECT_EQ(Target(), 0.0f);

    // Its next drag starts steering from its own position.
    Drag(second);
    Frame(*car);
    EXPECT_EQ(Target(), 0.0f);
    second.position.x = 508.0f;
    Frame(*car);
    EXPECT_NEAR(Target(), 54.0f / 540.0f * kSideMoveDistance, 1e-4f);
}

TEST_F(CarPlayerControlInputTest, ADragWithoutATouchDownStartsFromTheDragsPosition) {
    engine::PointerEventData finger = Finger(1, 300.0f);
    Drag(finger);
    Frame(*car);
    EXPECT_EQ(Target(), 0.0f);
    // 246 - 300 = -54 pixels, a tenth of the panel width to the left. The frame before it gave no
    // shift, since the drag only set the starting point.
    finger.position.x = 246.0f;
    Frame(*car);
    EXPECT_NEAR(Target(), -54.0f / 540.0f * kSideMoveDistance, 1e-4f);
}

TEST_F(CarPlayerControlInputTest, TheTargetAlsoTakesWhatOthersWriteIntoIt) {
    engine::PointerEventData finger = Finger(1, 100.0f);
    Down(finger);
    input->SetControlPositionX(-7.0f);  // a collision pushing the car aside
    finger.position.x = 154.0f;
    Frame(*car);
    // The frame adds its shift to the value it finds, so the -7 written from outside survives.
    // Working the target out anew from the touch-down point would wipe it out.
    EXPECT_NEAR(Target(), -7.0f + 54.0f / 540.0f * kSideMoveDistance, 1e-4f);
}

TEST_F(CarPlayerControlInputTest, DetachingStopsListening) {
    // One handler per touch event is expected while attached and none after removal; a new
    // subscription in the input belongs in this list.
    const int ids[] = {OnPlayerTouchDownEventArgs::UniqueId(), OnPlayerTouchUpEventArgs::UniqueId(),
                       OnPlayerDraggingEventArgs::UniqueId()};
    for (int id : ids) {
        EXPECT_EQ(hub->Count(id), 1);
    }
    engine::PointerEventData finger = Finger(1, 100.0f);
    Down(finger);
    car->RemoveComponent(input);
    for (int id : ids) {
        EXPECT_EQ(hub->Count(id), 0);
    }
    // Touches after that reach nobody.
    Drag(finger);
    Up(finger);
}

TEST_F(CarPlayerControlInputTest, OnAnotherKindOfCarDragsMoveNothing) {
    TestCar* other = MakeShownCar();
    ASSERT_NE(other, nullptr);
    // Takes the input off the player car first, so that only the one on the other car hears the
    // touches.
    car->RemoveComponent(input);
    auto* otherInput = new CarPlayerControlInput();
    other->AddComponent(otherInput);
    engine::PointerEventData finger = Finger(1, 100.0f);
    Down(finger);
    finger.position.x = 154.0f;
    Frame(*other);
    EXPECT_EQ(otherInput->ControlPositionX(), 0.0f);
    // The finger is still followed on this car, as the delta shows; only the step that turns it
    // into a target is left out.
    EXPECT_EQ(otherInput->DragDelta().x, 54.0f);
}

}  // namespace
}  // namespace game::car_test
