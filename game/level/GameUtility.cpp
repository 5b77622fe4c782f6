/*
 * Builds a level's systems in dependency order and fits the player car and the level camera with
 * components, first for the time before the race and then for the race itself.
 * LoadLevelContentAsync creates the road, content, car and camera systems, awaiting each before
 * the next, then ties the camera to the car and opens the screens. The two level-start methods are
 * separate calls that need the car and camera such a load produces. The helpers keep no state of
 * their own: they work on their arguments or ask the running systems at each call.
 */
#include "game/level/GameUtility.h"

#include <string>

#include "engine/scene/Transform.h"
#include "game/camera/CameraEnemyCarCrashedUpdater.h"
#include "game/camera/CameraForwardFollowCar.h"
#include "game/camera/CameraForwardFollowChasePoint.h"
#include "game/camera/CameraGameStartedMovementController.h"
#include "game/camera/CameraInRaceCarSpeedUpUpdater.h"
#include "game/camera/CameraLeftRightFollowCar.h"
#include "game/camera/LevelCameraEntity.h"
#include "game/camera/LevelCameraSystem.h"
#include "game/camera/NormalCameraBehaviour.h"
#include "game/car/AiCarElement.h"
#include "game/car/CarCollideFxPlayer.h"
#include "game/car/CarDynamicObstacleCollide.h"
#include "game/car/CarSideMovement.h"
#include "game/car/CarStaticObstacleCollideDetector.h"
#include "game/car/CarSteerAngleControl.h"
#include "game/car/CarVelocityMeter.h"
#include "game/car/LevelCarSystem.h"
#include "game/car/PlayerCarEntity.h"
#include "game/car/PlayerCarSetting.h"
#include "game/car/player/CarPlayerControlInput.h"
#include "game/car/player/CarPlayerInfoCollector.h"
#include "game/car/player/PlayerCarAccelerationAreaDetector.h"
#include "game/car/player/PlayerCarChasePositionEvaluate.h"
#include "game/car/player/PlayerCarCollideBodyRotateHandler.h"
#include "game/car/player/PlayerCarCollideMovementHandler.h"
#include "game/car/player/PlayerCarCollideOtherCarHandle.h"
#include "game/car/player/PlayerCarFinishLineDetector.h"
#include "game/car/player/PlayerCarForwardMovement.h"
#include "game/car/player/PlayerCarInRaceForwardSpeedUpdater.h"
#include "game/car/player/PlayerCarPreventOutOfRoad.h"
#include "game/car/player/PlayerCarStartBoostForwardSpeedUpdater.h"
#include "game/data/CameraSetting.h"
#include "game/data/RoadSetting.h"
#include "game/data/SettingUtility.h"
#include "game/kernel/GameLogicException.h"
#include "game/level/LevelRoadContentLoadSystem.h"
#include "game/level/LevelRoadSystem.h"
#include "game/level/LevelTimerSystem.h"
#include "game/procedure/GameProcedure.h"
#include "game/road/RoadContentContainerEntity.h"
#include "game/road/RoadEntity.h"
#include "game/ui/UIConfig.h"
#include "game/ui/UIUtility.h"
#include "game/ui/forms/CarIndicatorForm.h"
#include "game/utility/AssetPathUtility.h"

namespace game {

namespace {

// Calling an empty std::function throws std::bad_function_call, so a load without a progress
// callback is let through here.
void Report(const std::function<void(float)>& loadProgress, float progress) {
    if (loadProgress) {
        loadProgress(progress);
    }
}

// A screen the level cannot go without: when its form cannot be opened (its asset is missing
// or broken) the level load fails naming the asset. Without a UI system, as in tests of the
// level alone, there is nothing to open.
engine::Task<void> OpenRequiredForm(int formType) {
    GameUIFormLogic* form = co_await UIUtility::OpenFormAsync(formType);
    if (form == nullptr && UISystem::Get() != nullptr) {
        std::string assetName;
        int depth = 0;
        UIConfig::GetUiAssetNameAndDepth(formType, assetName, depth);
        throw GameLogicException("无法打开界面 " + AssetPathUtility::GetUIFormAssetPath(assetName));
    }
}

// The indicator lookup receives this function and not a timer, so each call finds the timer of the
// moment and gives 0 while there is none.
float RealRacingSeconds() {
    const LevelTimerSystem* timer = LevelTimerSystem::Get();
    return timer != nullptr ? timer->RealRacingSeconds() : 0.0f;
}

}  // namespace

float GameUtility::CalculateCarPositionXInRoadNormalized(const PlayerCarEntity* playerCar) {
    if (playerCar == nullptr || playerCar->CachedTransform() == nullptr) {
        return 0.0f;
    }
    return RoadSystem::PositionXInRoadNormalized(playerCar->CachedTransform()->Position().x);
}

void GameUtility::AppendRoad(const RoadEntity* prevRoad, RoadEntity* backRoad) {
    engine::Transform& root = *backRoad->CachedTransform();
    // The turn that takes the entrance's world rotation to the exit's. Root and entrance move as
    // one rigid piece, so the same turn is applied to the root: with the exit at yaw 90 and the
    // entrance at yaw 30 the turn is 60, and a root at yaw 30 ends at 90.
    const engine::Quaternion turn =
        prevRoad->Exit()->Rotation() * glm::inverse(backRoad->Entrance()->Rotation());
    root.SetRotation(turn * root.Rotation());
    // Must follow the rotation, since turning the root swings the entrance to a new world
    // position. The bracket is the offset from entrance to root after the turn: with the exit at z
    // 100, the root at 20 and the entrance at 15, the root goes to 105 and the entrance lands on
    // 100.
    root.SetPosition(prevRoad->Exit()->Position() +
                     (root.Position() - backRoad->Entrance()->Position()));
}

bool GameUtility::IsLevelStarted() {
    return GameProcedure::IsRacingNodeRunning();
}

std::vector<CarBaseEntity*> GameUtility::GetCurrentEnemyOrRacingNpcCars() {
    const LevelRoadContentLoadSystem* content = LevelRoadContentLoadSystem::Get();
    const RoadContentContainerEntity* container =
        content != nullptr ? content->TargetCarContainer() : nullptr;
    // Null both when the content system does not exist and when it has no target car container, so
    // callers must wait until the content is loaded.
    if (container == nullptr) {
        throw GameLogicException("还没有载入目标车辆模块");
    }
    // The first element of either kind decides the result. Other kinds are passed over, and a
    // container with both kinds gives the cars of whichever comes first, not a merged list.
    for (RoadContentElement* element : container->ContentElements()) {
        if (auto* enemy = dynamic_cast<EnemyCarElement*>(element)) {
            return enemy->AllCars();
        }
        if (auto* racing = dynamic_cast<RacingNpcCarElement*>(element)) {
            return racing->AllCars();
        }
    }
    throw GameLogicException("目标车辆模块" + container->Name() +
                             " 没有任何 EnemyCarElement或者RacingNpcCarElement");
}

// The callback is taken by value, so the coroutine frame owns a copy; a reference could dangle
// after the first wait if the caller passed a temporary.
engine::Task<void> GameUtility::LoadLevelContentAsync(std::function<void(float)> loadProgress) {
    LevelRoadSystem* road = SystemBase::New<LevelRoadSystem>();
    co_await road->LoadInitialContentAsync();
    Report(loadProgress, 0.3f);

    LevelRoadContentLoadSystem* content = SystemBase::New<LevelRoadContentLoadSystem>();
    co_await content->LoadInitRoadContentAsync();
    // Known only once the initial road content has loaded; both flags are kept to decide on the
    // car indicator screen at the end.
    const bool isChaseLevel = content->HaveEnemyCars();
    const bool haveRacingNpcCars = content->HaveRacingNpcCars();
    Report(loadProgress, 0.6f);

    LevelCarSystem* cars = SystemBase::New<LevelCarSystem>();
    co_await cars->LoadAsync();
    Report(loadProgress, 0.7f);

    LevelCameraSystem* camera = SystemBase::New<LevelCameraSystem>();
    co_await camera->LoadAsync();
    Report(loadProgress, 0.8f);

    // Needs both loads finished. The camera's LoadAsync throws when no camera can be shown, so the
    // pointer is dereferenced here without a check.
    camera->CurrentCamera()->SetTarget(cars->PlayerCar());
    AddCarReadyComponents(cars->PlayerCar());
    AddCameraReadyComponents(camera->CurrentCamera());

    // The coin counter stays up until the level is unloaded.
    co_await UIUtility::OpenFormOrWaitingFormOpen(UIFormType::CoinForm());
    if (isChaseLevel || haveRacingNpcCars) {
        // Installed before the form opens, so the form can use it from the start. It passes
        // functions and not a car list, so each lookup asks the level afresh.
        CarIndicatorForm::InstallLevelLookup(CarIndicatorLevelLookup{
            &GameUtility::GetCurrentEnemyOrRacingNpcCars, &RealRacingSeconds});
        co_await OpenRequiredForm(UIFormType::CarIndicatorForm());
    }
    Report(loadProgress, 1.0f);
}

void GameUtility::AddCarReadyComponents(PlayerCarEntity*) {}

void GameUtility::AddPlayerCarLevelStartComponents(PlayerCarEntity* playerCarEntity,
                                                   bool isChaseLevel) {
    // Checked before anything is attached, so a failed call leaves no half-equipped car.
    if (playerCarEntity == nullptr) {
        throw GameLogicException("没有玩家车辆,无法开始关卡");
    }
    // The order matters for components of equal priority, which update in attach order.
    PlayerCarEntity& car = *playerCarEntity;
    car.AddComponent(new CarVelocityMeter());
    car.AddComponent(new PlayerCarForwardMovement());
    car.AddComponent(new CarSideMovement());
    car.AddComponent(new CarSteerAngleControl());
    car.AddComponent(new CarStaticObstacleCollideDetector());
    car.AddComponent(new PlayerCarCollideMovementHandler());
    car.AddComponent(new PlayerCarCollideBodyRotateHandler());
    car.AddComponent(new CarPlayerControlInput());
    car.AddComponent(new CarCollideFxPlayer());
    car.AddComponent(new PlayerCarFinishLineDetector());
    car.AddComponent(new CarDynamicObstacleCollide());
    car.AddComponent(new PlayerCarAccelerationAreaDetector());
    car.AddComponent(new PlayerCarPreventOutOfRoad());
    car.AddComponent(new PlayerCarCollideOtherCarHandle());
    // The evaluation node depends on this component: it throws when the car has none, reads its
    // counts for the reports and then removes it.
    car.AddComponent(new CarPlayerInfoCollector());
    // The flag must agree with the one given to SetCameraLevelStartComponents, whose chase camera
    // follows the chase point added in this branch.
    if (isChaseLevel) {
        auto* inRace = new PlayerCarInRaceForwardSpeedUpdater();
        const float cruise = car.PlayerCarSetting().SpeedProperty().NormalMaxForwardSpeed();
        // Both speeds are set before attaching, so the car enters the chase at cruising speed.
        // This branch adds no start ramp that would bring it up from rest.
        inRace->SetVirtualForwardSpeed(cruise);
        inRace->SetRealForwardSpeed(cruise);
        car.AddComponent(inRace);
        car.AddComponent(new PlayerCarChasePositionEvaluate());
    } else {
        car.AddComponent(new PlayerCarStartBoostForwardSpeedUpdater());
    }
}

// Every level gets the crash camera; it only acts when a chase level reports an enemy crash.
void GameUtility::SetCameraLevelStartComponents(LevelCameraEntity* cameraEntity,
                                                bool isChaseLevel) {
    if (cameraEntity == nullptr) {
        throw GameLogicException("没有关卡相机,无法开始关卡");
    }
    LevelCameraEntity& camera = *cameraEntity;
    // Takes off what AddCameraReadyComponents put on; left in place, it would stay on the camera
    // beside the race behaviours attached below.
    camera.RemoveComponent(NormalCameraBehaviour::UniqueId());
    if (isChaseLevel) {
        camera.AddComponent(new CameraForwardFollowChasePoint());
    } else {
        auto* follow = new CameraForwardFollowCar();
        // Set before attaching, so the behaviour already has its offset when it joins the camera.
        follow->SetInitOffsetZ(camera.CameraSetting().NormalFollowProperty().FollowOffsetZ());
        camera.AddComponent(follow);
    }
    // From here both kinds of level get the same behaviours, attached after the one that follows
    // forward.
    camera.AddComponent(new CameraLeftRightFollowCar());
    camera.AddComponent(new CameraInRaceCarSpeedUpUpdater());
    camera.AddComponent(new CameraGameStartedMovementController());
    camera.AddComponent(new CameraEnemyCarCrashedUpdater());
}

void GameUtility::AddCameraReadyComponents(LevelCameraEntity* cameraEntity) {
    // A missing camera is passed over here, while SetCameraLevelStartComponents throws for it.
    if (cameraEntity != nullptr) {
        cameraEntity->AddComponent(new NormalCameraBehaviour());
    }
}

}  // namespace game
