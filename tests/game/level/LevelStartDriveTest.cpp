/*
 * Loads the game's shipped content up to the tutorial, starts the race by hand and checks what the
 * car, camera and road do from there. The helpers in GameUtility attach a set of components that
 * depends on whether the level is a chase: a chase begins at cruising speed, a normal start speeds
 * up from rest. The tests look at that set after a frame, at its update order, and at three
 * minutes of driving during which road and content must keep moving along with the car.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/scene/Transform.h"
#include "game/camera/LevelCameraEntity.h"
#include "game/camera/LevelCameraSystem.h"
#include "game/car/CarControlInput.h"
#include "game/car/LevelCarSystem.h"
#include "game/car/PlayerCarEntity.h"
#include "game/car/PlayerCarSetting.h"
#include "game/car/player/PlayerCarChasePositionEvaluate.h"
#include "game/car/player/PlayerCarForwardSpeedUpdater.h"
#include "game/car/player/PlayerCarInRaceForwardSpeedUpdater.h"
#include "game/car/player/PlayerCarStartBoostForwardSpeedUpdater.h"
#include "game/kernel/TypeName.h"
#include "game/level/GameUtility.h"
#include "game/level/LevelRoadContentLoadSystem.h"
#include "game/road/RoadContentContainerEntity.h"
#include "game/road/RoadSystem.h"
#include "tests/game/ShippedGameFixture.h"

namespace game {
namespace {

class LevelStartDriveTest : public testing::ShippedGameFixture {
protected:
    // Uses EXPECT because the ASSERT macros cannot be used in a function that returns a value. A
    // failed load therefore still returns, so callers must check the pointer for null before using
    // it.
    PlayerCarEntity* LoadedCar() {
        EXPECT_TRUE(RunUntilTutorial(1200));
        return LevelCarSystem::Get()->PlayerCar();
    }

    // Looks the component up by the id of the base class, so it finds whichever speed updater is
    // attached. The tests then use dynamic_cast to tell which kind it is.
    static PlayerCarForwardSpeedUpdater* Updater(PlayerCarEntity& car) {
        return car.GetComponent<PlayerCarForwardSpeedUpdater>(
            PlayerCarForwardSpeedUpdater::UniqueId());
    }
};

TEST_F(LevelStartDriveTest, AChaseStartsAtCruisingSpeedWithTheChasePoint) {
    PlayerCarEntity* car = LoadedCar();
    ASSERT_NE(car, nullptr);
    GameUtility::AddPlayerCarLevelStartComponents(car, true);
    // The new components get one frame to update before their speed is read.
    RunFrame();
    const float cruise = car->PlayerCarSetting().SpeedProperty().NormalMaxForwardSpeed();
    ASSERT_NE(dynamic_cast<PlayerCarInRaceForwardSpeedUpdater*>(Updater(*car)), nullptr);
    // There is no ramp in a chase: the speed equals the cruising speed after a single frame.
    EXPECT_FLOAT_EQ(Updater(*car)->RealForwardSpeed(), cruise);
    EXPECT_TRUE(car->ContainComponent(PlayerCarChasePositionEvaluate::UniqueId()));
    EXPECT_TRUE(car->ContainComponent(CarControlInput::UniqueId()));
}

TEST_F(LevelStartDriveTest, ANormalStartRampsUpFromStandstill) {
    PlayerCarEntity* car = LoadedCar();
    ASSERT_NE(car, nullptr);
    GameUtility::AddPlayerCarLevelStartComponents(car, false);
    RunFrame();
    ASSERT_NE(dynamic_cast<PlayerCarStartBoostForwardSpeedUpdater*>(Updater(*car)), nullptr);
    // After one frame the start boost must still be below cruising speed.
    EXPECT_LT(Updater(*car)->RealForwardSpeed(),
              car->PlayerCarSetting().SpeedProperty().NormalMaxForwardSpeed());
    EXPECT_FALSE(car->ContainComponent(PlayerCarChasePositionEvaluate::UniqueId()));
}

// Components of equal priority update in attach order, so the race start's order is visible in
// the update order: the stable sort of the listed order by priority.
TEST_F(LevelStartDriveTest, TheRaceStartAttachesTheWholeSetInItsOrder) {
    // The order here is part of the test and has to match the order in which the start attaches
    // the components. Those that depend on the kind of level come after these fifteen.
    const std::vector<std::string> shared = {"CarVelocityMeter",
                                             "PlayerCarForwardMovement",
                                             "CarSideMovement",
                                             "CarSteerAngleControl",
                                             "CarStaticObstacleCollideDetector",
                                             "PlayerCarCollideMovementHandler",
                                             "PlayerCarCollideBodyRotateHandler",
                                             "CarPlayerControlInput",
                                             "CarCollideFxPlayer",
                                             "PlayerCarFinishLineDetector",
                                             "CarDynamicObstacleCollide",
                                             "PlayerCarAccelerationAreaDetector",
                                             "PlayerCarPreventOutOfRoad",
                                             "PlayerCarCollideOtherCarHandle",
                                             "CarPlayerInfoCollector"};
    PlayerCarEntity* car = LoadedCar();
    ASSERT_NE(car, nullptr);
    for (const bool isChaseLevel : {false, true}) {
        SCOPED_TRACE(isChaseLevel ? "chase" : "normal");
        // The same car serves both rounds, so the components from loading or from the previous
        // round must go first, or they would be counted as part of this set.
        car->RemoveAllComponents();
        RunFrame();
        GameUtility::AddPlayerCarLevelStartComponents(car, isChaseLevel);
        std::vector<std::string> listed = shared;
        if (isChaseLevel) {
            listed.push_back("PlayerCarInRaceForwardSpeedUpdater");
            listed.push_back("PlayerCarChasePositionEvaluate");
        } else {
            listed.push_back("PlayerCarStartBoostForwardSpeedUpdater");
        }
        std::vector<std::string> updating;
        std::map<std::string, int> priority;
        for (const EntityComponentBase* component : car->AttachedComponents()) {
            std::string name = TypeFullNameOf(*component);
            // Strips the namespace: game::CarSideMovement becomes CarSideMovement. A name without
            // a colon stays whole, because npos + 1 wraps to 0.
            name = name.substr(name.rfind(':') + 1);
            priority[name] = component->Priority();
            updating.push_back(name);
        }
        ASSERT_EQ(updating.size(), listed.size());
        // Priorities are taken from the components actually attached, so a listed name that is
        // missing from the car makes at() throw instead of sorting quietly with a default.
        std::stable_sort(listed.begin(), listed.end(), [&](const auto& a, const auto& b) {
            return priority.at(a) < priority.at(b);
        });
        EXPECT_EQ(updating, listed);
    }
}

TEST_F(LevelStartDriveTest, MinutesOfDrivingKeepAWindowOfRoadAroundTheCar) {
    PlayerCarEntity* car = LoadedCar();
    ASSERT_NE(car, nullptr);
    GameUtility::AddPlayerCarLevelStartComponents(car, true);
    LevelCameraEntity* camera = LevelCameraSystem::Get()->CurrentCamera();
    GameUtility::SetCameraLevelStartComponents(camera, true);
    const RoadSystem* road = RoadSystem::Get();
    const LevelRoadContentLoadSystem* content = LevelRoadContentLoadSystem::Get();
    // The largest sizes seen at any check, compared with fixed limits after the drive.
    std::size_t mostSegments = 0;
    std::size_t mostContainers = 0;
    // Runs 180 rounds of 60 frames. The positions are checked once per round, not after each
    // frame.
    for (int second = 0; second < 180; ++second) {
        for (int frame = 0; frame < 60; ++frame) {
            RunFrame();
        }
        const float z = car->CachedTransform()->Position().z;
        // Ahead: never less than the request distance minus one frame's travel and a segment.
        EXPECT_GT(road->CurrentRoadEndPosition().z - z, 40.0f) << "at " << second << " s";
        // The rearmost segment goes when the car is 50 past the rear end; the other 60 leaves room
        // for a segment not yet dropped.
        EXPECT_LE(z - road->CurrentRoadStartPosition().z, 50.0f + 60.0f) << "at " << second << " s";
        // The camera rides behind the car the whole way.
        const float cameraZ = camera->CachedTransform()->Position().z;
        EXPECT_LT(cameraZ, z) << "at " << second << " s";
        EXPECT_GT(cameraZ, z - 30.0f) << "at " << second << " s";
        mostSegments = std::max(mostSegments, road->AllRoadEntities().size());
        mostContainers = std::max(mostContainers, content->RoadContentContainers().size());
        // The list may be empty between containers, and front() must not be called then. When
        // there is one, the oldest may lie at most 1 behind the road's rear end.
        if (!content->RoadContentContainers().empty()) {
            EXPECT_GE(content->RoadContentContainers().front()->CachedTransform()->Position().z,
                      road->CurrentRoadStartPosition().z - 1.0f);
        }
    }
    const float cruise = car->PlayerCarSetting().SpeedProperty().NormalMaxForwardSpeed();
    // At cruising speed 180 seconds would cover cruise times 180; the limit of 170 leaves ten
    // seconds' worth of slack.
    EXPECT_GT(car->CachedTransform()->Position().z, cruise * 170.0f);
    // Both limits would be exceeded during a drive this long if passed segments or containers were
    // kept instead of dropped.
    EXPECT_LE(mostSegments, 14u);
    EXPECT_LE(mostContainers, 12u);
}

}  // namespace
}  // namespace game
