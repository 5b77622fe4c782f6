/*
 * Resolves the player car anew through the level car system on each call, so nothing is cached
 * here between updates.
 */
#include "game/camera/CameraRigUtility.h"

#include "game/camera/LevelCameraEntity.h"
#include "game/car/LevelCarSystem.h"
#include "game/car/PlayerCarEntity.h"

namespace game {

PlayerCarEntity* CameraRigUtility::PlayerCar() {
    const LevelCarSystem* cars = LevelCarSystem::Get();
    return cars != nullptr ? cars->PlayerCar() : nullptr;
}

bool CameraRigUtility::PlayerCarContains(std::int32_t componentId) {
    const PlayerCarEntity* car = PlayerCar();
    return car != nullptr && car->ContainComponent(componentId);
}

const CameraNormalFollowProperty& CameraRigUtility::FollowProperty(
    const LevelCameraEntity& camera) {
    // Reading the settings can throw when the asset cannot be had, so callers can see that
    // exception too.
    return camera.CameraSetting().NormalFollowProperty();
}

}  // namespace game
