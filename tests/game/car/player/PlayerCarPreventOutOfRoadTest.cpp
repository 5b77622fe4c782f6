/*
 * Checks that the car's sideways target is kept on the road, first with targets set by hand and
 * then with a finger drag going through the real input and side movement. The fixture installs a
 * road record 12 wide and a shown car, and each test adds the components it needs. The clamp
 * writes its result back into the input component, so both the movement and the next drag start
 * from the limited value. The last test covers a missing road setting.
 */
#include "game/car/player/PlayerCarPreventOutOfRoad.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/ReadContext.h"
#include "engine/assets/Record.h"
#include "game/car/CarControlInput.h"
#include "game/car/CarSideMovement.h"
#include "game/car/player/CarPlayerControlInput.h"
#include "game/data/RoadSetting.h"
#include "game/data/SettingUtility.h"
#include "game/kernel/GameLogicException.h"
#include "tests/game/car/player/PlayerControlTestSupport.h"

namespace game::car_test {
namespace {

// A road 12 units wide: targets stay within [-6, 6].
class PlayerCarPreventOutOfRoadTest : public PlayerControlTest {
protected:
    void SetUp() override {
        PlayerControlTest::SetUp();
        std::vector<std::string> problems;
        engine::ReadContext ctx("road", engine::ReadMode::Strict, &problems);
        engine::ReadRecord(engine::Json::parse(R"({"roadWidth": 12, "innerRoadWidth": 11})"), road,
                           ctx);
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs on a half-read
        // road or a null car.
        ASSERT_TRUE(problems.empty());
        SettingUtility::SetRoadSetting(&road);
        car = MakeShownPlayerCar();
        ASSERT_NE(car, nullptr);
    }
    void TearDown() override {
        // SettingUtility was given the address of a fixture member, so it has to be cleared before
        // the fixture is destroyed.
        SettingUtility::SetRoadSetting(nullptr);
        PlayerControlTest::TearDown();
    }

    RoadSetting road;
    PlayerCarEntity* car = nullptr;
};

TEST_F(PlayerCarPreventOutOfRoadTest, TheTargetIsClampedToHalfTheRoadWidthAroundTheCentreLine) {
    struct Case {
        const char* name;
        float carX;
        float target;
        float dt;
        float expected;
    };
    const Case cases[] = {
        {"beyond the right edge", 0.0f, 15.0f, 0.1f, 6.0f},
        {"beyond the left edge", 0.0f, -15.0f, 0.1f, -6.0f},
        {"inside", 0.0f, 3.5f, 0.1f, 3.5f},
        // The car's half width is not taken off.
        {"on the edge", 0.0f, 6.0f, 0.1f, 6.0f},
        // The centre line is X = 0 wherever the car is.
        {"a car off the road", 20.0f, 15.0f, 0.1f, 6.0f},
        {"a paused game", 0.0f, -15.0f, 0.0f, -6.0f},
    };
    auto* input = new CarControlInput();
    car->AddComponent(input);
    car->AddComponent(new PlayerCarPreventOutOfRoad());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One car serves all the cases, so position and target are both set anew and nothing
        // carries over from the case before.
        car->GetTransform().SetPosition(engine::Vector3(c.carX, 0.0f, 0.0f));
        input->SetControlPositionX(c.target);
        Frame(*car, c.dt);
        EXPECT_FLOAT_EQ(input->ControlPositionX(), c.expected);
    }
}

TEST_F(PlayerCarPreventOutOfRoadTest, AFullWidthDragIsClampedBeforeTheSideMovementReadsIt) {
    // In the race start's order: movement, input, clamp.
    auto* movement = new CarSideMovement();
    // The movement is added first, yet the speed expected after a single frame already follows the
    // clamped target. Input and clamp must therefore update before it, whatever the order of
    // adding.
    auto* input = new CarPlayerControlInput();
    car->AddComponent(movement);
    car->AddComponent(input);
    car->AddComponent(new PlayerCarPreventOutOfRoad());
    engine::PointerEventData finger = Finger(1, 0.0f);
    Down(finger);
    // The finger went down at x = 0, so this drag spans the whole panel: 540 / 540 * 60 = 60
    // units, ten times the half width.
    finger.position.x = kPanel.x;
    Drag(finger);

    Frame(*car, 0.1f);
    EXPECT_FLOAT_EQ(input->ControlPositionX(), 6.0f);
    // The car heads for 6 at 6 / 0.5 = 12 units per second, not for 60.
    EXPECT_FLOAT_EQ(movement->SideSpeed(), 12.0f);
    EXPECT_FLOAT_EQ(X(*car), 1.2f);

    // Dragging back a sixth of the panel (10 units) starts from the clamped target, not
    // from 60.
    finger.position.x = kPanel.x * 5.0f / 6.0f;
    // 450 - 540 = -90 panel units, and -90 / 540 * 60 = -10, so the target becomes 6 - 10 = -4.
    // Counting from 60 would give 50, which the clamp would turn into 6 again.
    Drag(finger);
    Frame(*car, 0.1f);
    EXPECT_NEAR(input->ControlPositionX(), -4.0f, 1e-4f);
}

TEST_F(PlayerCarPreventOutOfRoadTest, OnlyACarWithATargetNeedsTheRoadSetting) {
    car->AddComponent(new PlayerCarPreventOutOfRoad());
    SettingUtility::SetRoadSetting(nullptr);
    EXPECT_NO_THROW(Frame(*car));

    car->AddComponent(new CarControlInput());
    const std::string error = ErrorOf([this] { Frame(*car); });
    EXPECT_NE(error.find("RoadSetting"), std::string::npos) << error;
    // A second frame must fail as well: the missing setting is looked up again and not passed over
    // after the first error.
    EXPECT_THROW(Frame(*car), GameLogicException);
}

}  // namespace
}  // namespace game::car_test
