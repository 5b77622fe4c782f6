#pragma once

#include <functional>
#include <vector>

#include "engine/async/Task.h"

namespace game {

class CarBaseEntity;
class LevelCameraEntity;
class PlayerCarEntity;
class RoadEntity;

// Level functions shared by the level flow, the road and the cars.
class GameUtility {
public:
    // The player car's sideways position as a share of half the road width; not clamped, so
    // a car beyond the road edge gives more than 1. 0 without a car or a road.
    static float CalculateCarPositionXInRoadNormalized(const PlayerCarEntity* playerCar);

    // Turns and moves backRoad so that its entrance sits on prevRoad's exit, in position and
    // orientation.
    static void AppendRoad(const RoadEntity* prevRoad, RoadEntity* backRoad);

    // True while a racing node runs.
    static bool IsLevelStarted();
    // The cars of the target car container's first enemy or racing opponent element, in a new
    // array. Throws GameLogicException when there is no such container or element.
    static std::vector<CarBaseEntity*> GetCurrentEnemyOrRacingNpcCars();

    // Loads a level in the only order that works: road, content, cars, camera, screens.
    // loadProgress, when set, receives 0.3, 0.6, 0.7, 0.8 and 1. A level with enemy cars or
    // racing opponents fails naming the car indicator form's asset when that cannot open.
    static engine::Task<void> LoadLevelContentAsync(std::function<void(float)> loadProgress);
    // Hook for the player car while the level loads; it adds nothing.
    static void AddCarReadyComponents(PlayerCarEntity* playerCarEntity);
    // The camera's behaviour before the race.
    static void AddCameraReadyComponents(LevelCameraEntity* cameraEntity);
    // From here the player car drives: its racing components in their fixed order, ending
    // with the start ramp (normal level) or the in-race speed at cruising speed and the chase
    // point (chase level).
    static void AddPlayerCarLevelStartComponents(PlayerCarEntity* playerCarEntity,
                                                 bool isChaseLevel);
    // The camera follows the race: car or chase point ahead, sideways follow, boost offsets,
    // the composer and the crash camera.
    static void SetCameraLevelStartComponents(LevelCameraEntity* cameraEntity, bool isChaseLevel);

private:
    GameUtility() = delete;
};

}  // namespace game
