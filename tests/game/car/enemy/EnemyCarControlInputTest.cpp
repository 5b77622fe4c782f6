/*
 * Checks how the enemy car's control input gets its sideways target. On each step it copies the
 * position of the lane chosen in the car's lane state, unless the ram effect is on the car, the
 * lane state is absent or the owner is not an enemy car; in those cases the target stays as last
 * set. The final test runs lane choice, input and side movement together in one frame.
 */
#include "game/car/enemy/EnemyCarControlInput.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "game/car/CarSideMovement.h"
#include "game/car/enemy/EnemyCarBeenCollideByPlayerEffect.h"
#include "game/car/enemy/EnemyCarCollideNpcPathFinder.h"
#include "game/entity/EntityComponentBase.h"
#include "tests/game/car/enemy/EnemyCarPathFindFixture.h"

namespace game::testing {
namespace {

// Stands in for the player's ram effect: only its id matters to the input.
class RamEffectStandIn : public EntityComponentBase {
public:
    std::int32_t ID() const override { return EnemyCarBeenCollideByPlayerEffect::UniqueId(); }
};

class EnemyCarControlInputTest : public EnemyCarPathFindFixture {
protected:
    // Takes any car, so that the input can also be put on a traffic car.
    EnemyCarControlInput* AddInput(CarBaseEntity* car) {
        auto* input = new EnemyCarControlInput();
        car->AddComponent(input);
        return input;
    }
};

TEST_F(EnemyCarControlInputTest, FollowsTheChosenLaneExceptUnderTheRamEffect) {
    EnemyCarEntity* car = AddEnemy(1.0f);
    EnemyCarControlInput* input = AddInput(car);
    EXPECT_EQ(input->OwnerCarEntity(), car);
    EXPECT_EQ(car->GetComponent(CarControlInput::UniqueId()), input) << "the inputs' shared id";
    Step(car);
    EXPECT_FLOAT_EQ(input->ControlPositionX(), 1.0f) << "where the car stood on attach";
    LaneState(car)->SwitchLane(3);
    Step(car);
    EXPECT_FLOAT_EQ(input->ControlPositionX(), 3.8f);

    // The ram effect knocks the target aside and keeps it there while it lasts.
    car->AddComponent(new RamEffectStandIn());
    // 12 is the position of neither lane 3 (3.8) nor lane 1 (-3.8), so a copy from the lane state
    // would show up at once.
    input->SetControlPositionX(12.0f);
    LaneState(car)->SwitchLane(1);
    Steps(car, 3);
    EXPECT_FLOAT_EQ(input->ControlPositionX(), 12.0f);

    // The switch to lane 1 was made under the effect and is still held in the lane state, so the
    // first step without the effect picks it up.
    car->RemoveComponent(EnemyCarBeenCollideByPlayerEffect::UniqueId());
    Step(car);
    EXPECT_FLOAT_EQ(input->ControlPositionX(), -3.8f);
}

TEST_F(EnemyCarControlInputTest, WithoutTheLaneStateTheTargetStays) {
    // The last argument leaves the lane state off the car, so the input has no chosen lane to
    // copy.
    EnemyCarEntity* car = AddEnemy(1.0f, 0.0f, kPathFind, false);
    EnemyCarControlInput* input = AddInput(car);
    input->SetControlPositionX(-2.0f);
    Steps(car, 3);
    EXPECT_FLOAT_EQ(input->ControlPositionX(), -2.0f);
}

TEST_F(EnemyCarControlInputTest, OnAnotherKindOfCarTheTargetStays) {
    NpcCarEntity* traffic = AddTraffic(0.0f);
    EnemyCarControlInput* input = AddInput(traffic);
    // The owner is null when the car is of another type, and stepping the input must cope with
    // that.
    EXPECT_EQ(input->OwnerCarEntity(), nullptr);
    input->SetControlPositionX(-2.0f);
    Step(traffic);
    EXPECT_FLOAT_EQ(input->ControlPositionX(), -2.0f);
}

TEST_F(EnemyCarControlInputTest, ALaneChosenInAFrameIsSteeredToInThatFrame) {
    // Built without the lane state, so that the test can attach it last.
    EnemyCarEntity* car = AddEnemy(0.0f, 0.0f, kPathFindNoWeave, false);
    // Attached against the update order on purpose: the priorities put them in order.
    car->AddComponent(new CarSideMovement());
    EnemyCarControlInput* input = AddInput(car);
    car->AddComponent(new EnemyCarCollideNpcPathFinder());
    car->AddComponent(new EnemyCarPathFinderCommonProperty());

    // With no traffic the hunt takes lane 0 in the first frame.
    Step(car);
    // The finder sets lane 0, the input copies its position of -7.6 and the side movement starts
    // left from 0, in that order. If any of them ran too early, one of these three checks would
    // need a second step.
    EXPECT_EQ(LaneState(car)->TargetLaneIndex(), 0);
    EXPECT_FLOAT_EQ(input->ControlPositionX(), -7.6f);
    EXPECT_LT(car->CachedTransform()->Position().x, 0.0f) << "the car moved in the same frame";
}

}  // namespace
}  // namespace game::testing
