/*
 * Checks what happens to a traffic car when NpcCarCrashByEnemyCar is attached to it and taken off
 * again. The first suite builds a car by hand, gives it driving components and looks at it right
 * after AddComponent or RemoveComponent, with no frame run in between, so the effects must come
 * from those calls themselves. The second suite places a wrecked car inside the player's body and
 * runs real frames, to show that the collision code leaves it alone and that nothing moves it.
 */
#include "game/car/traffic/NpcCarCrashByEnemyCar.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Random.h"
#include "engine/math/Quat.h"
#include "engine/scene/Transform.h"
#include "game/car/CarControlInput.h"
#include "game/car/CarSideMovement.h"
#include "game/car/player/CarPlayerInfoCollector.h"
#include "game/car/player/PlayerCarCollideOtherCarHandle.h"
#include "game/car/traffic/NpcCarCollideByPlayerEffect.h"
#include "game/car/traffic/NpcCarControlInput.h"
#include "game/car/traffic/NpcCarEntity.h"
#include "game/car/traffic/NpcCarForwardMovement.h"
#include "game/car/traffic/NpcCarFrontCarDetector.h"
#include "game/car/traffic/NpcCarStartMovementDetector.h"
#include "game/entity/EntityComponentBase.h"
#include "game/kernel/UniqueIdGenerator.h"
#include "tests/engine/math/MathTestHelpers.h"
#include "tests/game/car/CarTestSupport.h"
#include "tests/game/car/traffic/TrafficCarFixture.h"

namespace game::car_test {
namespace {

// A component the wreck has no business with.
class Bystander : public EntityComponentBase {
public:
    // The id is drawn once, on the first call, and shared by every Bystander, so ContainComponent
    // can look the component up by type.
    static std::int32_t UniqueId() {
        static const std::int32_t id = UniqueIdGenerator::GetUniqueId();
        return id;
    }
    std::int32_t ID() const override { return UniqueId(); }
};

// Two wreck states that lift the body by different heights, so the state played shows.
engine::AnimatorController MakeController() {
    // Both curves are flat, so the body's height depends only on which state plays and not on how
    // far it has played: 1 for Roll, 2 for Flip.
    engine::AnimatorController c;
    c.name = "Traffic";
    c.states["Roll"] = {
        "Roll", 1.0f, false, {{"", "localPosition.y", engine::AnimationCurve::Linear(0, 1, 1, 1)}}};
    c.states["Flip"] = {
        "Flip", 1.0f, false, {{"", "localPosition.y", engine::AnimationCurve::Linear(0, 2, 1, 2)}}};
    return c;
}

class NpcCarCrashByEnemyCarTest : public CarContentTest {
protected:
    // A shown traffic car with its driving components, whose body carries an animator (or
    // not) and whose setting lists the given wreck states.
    NpcCarEntity* MakeTraffic(const std::string& crashStates, bool withAnimator = true) {
        // The list is pasted in as raw JSON, so callers pass a whole array: ["Roll"] gives
        // {"crashAnimationStateNames": ["Roll"]}, and [] gives an empty list.
        const std::string setting = WriteSetting(
            "Npc", "NpcCarSetting", R"({"crashAnimationStateNames": )" + crashStates + "}");
        // The fragment brings its own leading comma because it follows the bodyRoot entry; when
        // empty, the animator field is left out and the JSON stays valid.
        const std::string animator = withAnimator ? R"(, "animator": "@Body")" : "";
        const std::string body =
            withAnimator ? R"({"name": "Body", "components": [{"type": "TestAnimator"}]})"
                         : R"({"name": "Body"})";
        NpcCarEntity* car = MakeEntity<NpcCarEntity>(
            "Npc", R"({"name": "Npc", "components": [{"type": "NpcCarEntity", "npcCarSetting": ")" +
                       setting + R"(", "bodyRoot": "@Body")" + animator + R"(}], "children": [)" +
                       body + "]}");
        // Showing leaves the animator off, so an animator found running later was switched on by
        // the wreck.
        car->InternalShow(nullptr);
        if (car->Animator() != nullptr) {
            // The animator gets the address of a fixture member, which outlives the test body; a
            // local controller would be gone once this method returns.
            car->Animator()->SetController(&controller);
        }
        car->AddComponent(new NpcCarStartMovementDetector());
        car->AddComponent(new NpcCarFrontCarDetector());
        car->AddComponent(new CarControlInput());
        car->AddComponent(new CarSideMovement());
        car->AddComponent(new NpcCarForwardMovement());
        car->AddComponent(new Bystander());
        return car;
    }
    static void Wreck(NpcCarEntity* car) { car->AddComponent(new NpcCarCrashByEnemyCar()); }

    engine::AnimatorController controller = MakeController();
};

TEST_F(NpcCarCrashByEnemyCarTest, TheCarStopsDrivingItselfAndPlaysAWreckState) {
    NpcCarEntity* car = MakeTraffic(R"(["Roll"])");
    // Guards the later Enabled check, which would prove nothing if the animator were already
    // running here.
    ASSERT_FALSE(car->Animator()->Enabled());
    Wreck(car);
    EXPECT_FALSE(car->ContainComponent(NpcCarStartMovementDetector::UniqueId()));
    EXPECT_FALSE(car->ContainComponent(NpcCarFrontCarDetector::UniqueId()));
    EXPECT_FALSE(car->ContainComponent(CarControlInput::UniqueId()));
    EXPECT_FALSE(car->ContainComponent(CarSideMovement::UniqueId()));
    EXPECT_FALSE(car->ContainComponent(NpcCarForwardMovement::UniqueId()));
    // The wreck takes off chosen components rather than clearing the car, so an unrelated one
    // stays.
    EXPECT_TRUE(car->ContainComponent(Bystander::UniqueId()));
    EXPECT_TRUE(car->ContainComponent(NpcCarCrashByEnemyCar::UniqueId()));
    EXPECT_TRUE(car->Animator()->Enabled());
    EXPECT_EQ(car->Animator()->CurrentStateName(), "Roll");
    // The height is already Roll's 1 although no frame has run, so the state's pose is applied at
    // once.
    EXPECT_FLOAT_EQ(car->BodyRoot()->LocalPosition().y, 1.0f);
}

TEST_F(NpcCarCrashByEnemyCarTest, EveryListedStateIsPickedAtRandom) {
    NpcCarEntity* car = MakeTraffic(R"(["Roll", "Flip"])");
    std::set<std::string> played;
    // Fixed seeds make the sixteen picks the same on every run, and both states have to turn up
    // among them.
    for (std::uint32_t seed = 1; seed <= 16; ++seed) {
        engine::Random::InitState(seed);
        // On the first pass no wreck is attached yet, so removing an absent component has to be
        // harmless. On later passes this clears the previous wreck so that a new one can be added.
        car->RemoveComponent(NpcCarCrashByEnemyCar::UniqueId());
        Wreck(car);
        played.insert(car->Animator()->CurrentStateName());
    }
    // Comparing whole sets also rules out a pass that played neither state, since its "Empty"
    // would be in the set.
    EXPECT_EQ(played, (std::set<std::string>{"Roll", "Flip"}));
}

TEST_F(NpcCarCrashByEnemyCarTest, AnEmptyListPlaysNothing) {
    NpcCarEntity* car = MakeTraffic("[]");
    Wreck(car);
    // The animator is switched on even with nothing to play; "Empty" is the state name it then
    // reports. The driving components go all the same.
    EXPECT_TRUE(car->Animator()->Enabled());
    EXPECT_EQ(car->Animator()->CurrentStateName(), "Empty");
    EXPECT_FALSE(car->ContainComponent(CarSideMovement::UniqueId()));
}

TEST_F(NpcCarCrashByEnemyCarTest, ACarWithoutAnAnimatorStillStops) {
    NpcCarEntity* car = MakeTraffic(R"(["Roll"])", false);
    Wreck(car);
    EXPECT_FALSE(car->ContainComponent(CarControlInput::UniqueId()));
    EXPECT_FALSE(car->ContainComponent(CarSideMovement::UniqueId()));
    // Leaving normally stops the animator, so removal is tried here too, with Animator() null.
    car->RemoveComponent(NpcCarCrashByEnemyCar::UniqueId());
    EXPECT_FALSE(car->ContainComponent(NpcCarCrashByEnemyCar::UniqueId()));
}

TEST_F(NpcCarCrashByEnemyCarTest, LeavingStopsTheAnimatorAndPutsTheBodyBackStraight) {
    NpcCarEntity* car = MakeTraffic(R"(["Flip"])");
    Wreck(car);
    // Rotation and position are pushed off zero on all three axes, so a reset that missed one
    // would show.
    car->BodyRoot()->SetLocalRotation(engine::Quat::Euler(40, 10, 80));
    car->BodyRoot()->SetLocalPosition(engine::Vector3(0.5f, 2.0f, -1.0f));
    car->RemoveComponent(NpcCarCrashByEnemyCar::UniqueId());
    EXPECT_FALSE(car->Animator()->Enabled());
    EXPECT_EQ(car->BodyRoot()->LocalPosition(), engine::Vector3(0.0f));
    EXPECT_TRUE(
        engine::testing::RotationsNear(car->BodyRoot()->LocalRotation(), engine::Quat::Identity()));
}

}  // namespace
}  // namespace game::car_test

namespace game::testing {
namespace {

// Uses the fixture whose cars are updated by the entity manager, since these checks need
// collisions and time to pass.
class NpcCarWreckTest : public TrafficCarFixture {};

TEST_F(NpcCarWreckTest, AWreckedCarNeitherDrivesNorTakesThePlayersPush) {
    AddRoad();
    PlayerCarEntity* player = AddPlayer();
    player->AddComponent(new PlayerCarCollideMovementHandler());
    player->AddComponent(new PlayerCarCollideOtherCarHandle());
    player->AddComponent(new CarPlayerInfoCollector());
    // Half a unit into the player's right side, given its race start and wrecked at once.
    NpcCarEntity* car = AddTraffic(engine::Vector3(1.5f, 0.0f, 0.0f));
    car->AddComponent(new NpcCarStartMovementDetector());
    car->AddComponent(new NpcCarFrontCarDetector());
    // This input is attached under CarControlInput's id, so a removal by that id takes it off as
    // well.
    car->AddComponent(new NpcCarControlInput());
    car->AddComponent(new CarSideMovement());
    // Added last, so the driving components above are already there for it to take off, and before
    // any frame has let them act.
    car->AddComponent(new NpcCarCrashByEnemyCar());
    EventCounter rams;
    // Counting starts before the first frame, in which the overlapping bodies first meet.
    Count(car, OnCollideByPlayerCarInnerEventArgs::UniqueId(), rams);

    Frame();
    // The player still hits it, counts it and slows down, but the wreck is told nothing.
    EXPECT_TRUE(Get<PlayerCarCollideOtherCarHandle>(player)->IsCollideOtherCar());
    EXPECT_EQ(Get<CarPlayerInfoCollector>(player)->HitNpcCount, 1);
    EXPECT_FLOAT_EQ(Updater(player)->RealForwardSpeed(), 15.0f);
    EXPECT_EQ(rams.count, 0);
    EXPECT_FALSE(car->ContainComponent(NpcCarCollideByPlayerEffect::UniqueId()));
    // 64 frames of 1/64 s make one second. The car is level with the player, well within the
    // default start distance of 30, so a start detector left on it would have set it driving; the
    // exact position shows it moved neither forward nor sideways.
    Frames(64);
    EXPECT_FALSE(car->ContainComponent(NpcCarCollideByPlayerEffect::UniqueId()));
    EXPECT_EQ(car->CachedTransform()->Position(), engine::Vector3(1.5f, 0.0f, 0.0f));
}

}  // namespace
}  // namespace game::testing
